// somnex inspect: what a screensaver package holds, read the way a player reads it.
#include "host/CommandLine.h"
#include "platform/fs/FileIo.h"
#include "platform/fs/TempFolder.h"
#include "somnex/EngineTools.h"

#include <gcrypt.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>

namespace host {

namespace {

namespace fs = std::filesystem;

// gcry_check_version must run before libgcrypt is used; the function-local static makes it run
// once, on the first call. The result is 64 lowercase hex digits, high nibble of each byte first.
std::string sha256(const std::string& bytes) {
    static const bool ready = gcry_check_version(nullptr) != nullptr;
    (void)ready;
    unsigned char digest[32];
    gcry_md_hash_buffer(GCRY_MD_SHA256, digest, bytes.data(), bytes.size());
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : digest) out += hex[c >> 4], out += hex[c & 15];
    return out;
}

// Width and height from a JPEG's frame header, without decoding it.
std::optional<std::pair<int, int>> jpegSize(const std::string& b) {
    // A JPEG must begin with the start-of-image marker FF D8; shorter or different data is
    // reported as no size.
    if (b.size() < 4 || uint8_t(b[0]) != 0xFF || uint8_t(b[1]) != 0xD8) return std::nullopt;
    size_t at = 2;
    // Walks marker segments: each is FF, a marker byte and a big-endian two-byte length that
    // counts itself, so a length under 2 is rejected.
    while (at + 4 <= b.size()) {
        if (uint8_t(b[at]) != 0xFF) return std::nullopt;
        uint8_t marker = uint8_t(b[at + 1]);
        // Extra FF bytes are fill and are skipped one at a time.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        size_t len = size_t(uint8_t(b[at + 2])) << 8 | uint8_t(b[at + 3]);
        if (len < 2) return std::nullopt;
        // Frame headers are the markers C0 to CF except C4, C8 and CC, which are not frame
        // headers.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size()) return std::nullopt;
            // After the length comes a precision byte, then height and width as big-endian 16-bit
            // values; the pair is returned width first.
            int h = uint8_t(b[at + 5]) << 8 | uint8_t(b[at + 6]);
            int w = uint8_t(b[at + 7]) << 8 | uint8_t(b[at + 8]);
            return std::pair{w, h};
        }
        // Skips the marker's two bytes plus the segment length; the walk stops at the first frame
        // header, before any image data.
        at += 2 + len;
    }
    return std::nullopt;
}

bool isText(const std::string& v) {
    // Values over 1024 bytes, or holding a control byte other than tab, CR, LF and 0x17, or DEL,
    // are shown as bytes.
    if (v.size() > 1024) return false;
    for (unsigned char c : v)
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != 0x17) || c == 0x7F) return false;
    return true;
}

std::string escaped(const std::string& v, bool json) {
    std::string out;
    for (unsigned char c : v) {
        if (c == '"' && json)
            out += "\\\"";
        else if (c == '\\' && json)
            out += "\\\\";
        else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, json ? "\\u%04x" : "\\x%02X", c);
            out += buf;
        } else
            out += char(c);
    }
    return out;
}

// One value as the report shows it: text as it stands, anything else as size and digest.
struct Shown {
    std::string text; // the value, or empty for bytes
    bool bytes = false;
    size_t size = 0;
    std::string digest;
    std::optional<std::pair<int, int>> picture;
};

// forceBytes carries the field's blob flag, so a blob is shown as size and digest even when its
// bytes would pass as text.
Shown show(const std::string& v, bool forceBytes) {
    Shown s;
    if (!forceBytes && isText(v)) {
        s.text = v;
        return s;
    }
    s.bytes = true;
    s.size = v.size();
    s.digest = sha256(v);
    s.picture = jpegSize(v);
    return s;
}

// Bytes print as, for example, "5120 bytes sha256 <64 hex digits> jpeg 640x480"; text prints
// quoted and escaped.
std::string textOf(const Shown& s) {
    if (!s.bytes) return "\"" + escaped(s.text, false) + "\"";
    std::string out = std::to_string(s.size) + " bytes sha256 " + s.digest;
    if (s.picture)
        out += " jpeg " + std::to_string(s.picture->first) + "x" + std::to_string(s.picture->second);
    return out;
}

std::string jsonOf(const Shown& s) {
    if (!s.bytes) return "\"" + escaped(s.text, true) + "\"";
    std::string out = "{\"size\":" + std::to_string(s.size) + ",\"sha256\":\"" + s.digest + "\"";
    if (s.picture)
        out += ",\"width\":" + std::to_string(s.picture->first) +
               ",\"height\":" + std::to_string(s.picture->second);
    return out + "}";
}

struct Field {
    std::string name;
    Shown value;
};
struct Record {
    std::vector<Field> fields;
};

struct Member {
    somnex::tools::PackageMember entry;
    std::string kind; // "", "parameters", "images", "music", "flashs"
    std::string error;
    std::vector<Record> records;
};

// A damaged database still shows its kind and the records read before the fault.
void readDatabase(const std::string& file, Member& m) {
    // The fault is held until the records read so far are copied into m, then rethrown so Inspect
    // can record its message.
    somnex::tools::MemberDatabase db;
    std::exception_ptr fault;
    try {
        somnex::tools::ReadMemberDatabase(file, db);
    } catch (...) {
        fault = std::current_exception();
    }
    m.kind = db.Kind;
    for (const auto& record : db.Records) {
        Record r;
        for (const somnex::tools::MemberField& f : record)
            r.fields.push_back({f.Name, show(f.Value, f.Blob)});
        m.records.push_back(std::move(r));
    }
    if (fault) std::rethrow_exception(fault);
}

void printText(const std::string& package, const std::vector<Member>& members) {
    std::printf("%s: %zu members\n", package.c_str(), members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        const Member& m = members[i];
        std::printf("%zu  %s  offset %d  size %d%s%s\n", i, escaped(m.entry.Name, false).c_str(),
                    m.entry.Offset, m.entry.Size, m.kind.empty() ? "" : "  ", m.kind.c_str());
        if (!m.error.empty()) std::printf("    error: %s\n", m.error.c_str());
        for (const Record& r : m.records) {
            // A parameters record of exactly three fields prints as "[section] key = value"; any
            // other record falls through to the generic name=value line.
            if (m.kind == "parameters" && r.fields.size() == 3) {
                std::printf("    [%s] %s = %s\n", r.fields[0].value.text.c_str(),
                            r.fields[1].value.text.c_str(), textOf(r.fields[2].value).c_str());
                continue;
            }
            std::string line = "   ";
            for (const Field& f : r.fields) line += " " + f.name + "=" + textOf(f.value);
            std::printf("%s\n", line.c_str());
        }
    }
}

void printJson(const std::string& package, const std::vector<Member>& members) {
    std::printf("{\"package\":\"%s\",\"members\":[", escaped(package, true).c_str());
    for (size_t i = 0; i < members.size(); ++i) {
        const Member& m = members[i];
        std::printf("%s{\"name\":\"%s\",\"offset\":%d,\"size\":%d", i ? "," : "",
                    escaped(m.entry.Name, true).c_str(), m.entry.Offset, m.entry.Size);
        if (!m.kind.empty()) std::printf(",\"kind\":\"%s\"", m.kind.c_str());
        if (!m.error.empty()) std::printf(",\"error\":\"%s\"", escaped(m.error, true).c_str());
        if (m.kind == "parameters") {
            std::printf(",\"parameters\":[");
            for (size_t k = 0; k < m.records.size(); ++k) {
                const auto& f = m.records[k].fields;
                std::printf("%s{\"section\":%s,\"key\":%s,\"value\":%s}", k ? "," : "",
                            jsonOf(f[0].value).c_str(), jsonOf(f[1].value).c_str(),
                            jsonOf(f[2].value).c_str());
            }
            std::printf("]");
        } else if (!m.kind.empty()) {
            std::printf(",\"records\":[");
            for (size_t k = 0; k < m.records.size(); ++k) {
                std::printf("%s{", k ? "," : "");
                const auto& fs = m.records[k].fields;
                for (size_t j = 0; j < fs.size(); ++j)
                    std::printf("%s\"%s\":%s", j ? "," : "", escaped(fs[j].name, true).c_str(),
                                jsonOf(fs[j].value).c_str());
                std::printf("}");
            }
            std::printf("]");
        }
        std::printf("}");
    }
    std::printf("]}\n");
}

// Reads the package directory, copies each SQLite member to a scratch file and reads it as a
// database, prints all members as text or JSON, then refuses damaged packages, unsafe member names
// and packages without parameters before extracting.
int Inspect(const Args& args) {
    const ParsedArgs a =
        ParseArgs(args, {{"--json", Option::Flag}, {"--extract", Option::Value, "a folder"}});
    const std::string package = OnePositional(a, "inspect", "a PACKAGE");
    const bool json = a.Has("--json");
    std::string extractTo = a.Single("--extract") ? *a.Single("--extract") : std::string();

    somnex::tools::PackageReader reader;
    if (!fs::is_regular_file(package)) return Fail("no package file '" + package + "'");
    if (!reader.Open(package)) return Fail(reader.Error());

    // A private folder for the members that are read as databases, removed on every way out.
    plat::TempFolder scratch;
    if (!scratch.Create("", "somnex-inspect")) return Fail("cannot make a temporary folder");
    std::vector<Member> members;
    bool damaged = false;
    for (size_t i = 0; i < reader.Members().size(); ++i) {
        Member m;
        m.entry = reader.Members()[i];
        std::vector<uint8_t> bytes;
        if (!reader.ReadMember(i, bytes)) return Fail(reader.Error());
        static const char kSqlite[] = "SQLite format 3";
        // sizeof includes the terminating NUL, so all 16 bytes of the SQLite header string are
        // compared.
        if (bytes.size() >= sizeof kSqlite && std::equal(kSqlite, kSqlite + sizeof kSqlite, bytes.begin())) {
            const std::string file = scratch.Path() + "/member" + std::to_string(i) + ".db";
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            try {
                readDatabase(file, m);
            } catch (const std::exception& e) {
                m.error = e.what();
                damaged = true;
            }
            std::error_code ec;
            fs::remove(file, ec);
            // The journal file SQLite may leave beside the database is removed too.
            fs::remove(file + "-journal", ec);
        }
        members.push_back(std::move(m));
    }
    if (json)
        printJson(package, members);
    else
        printText(package, members);

    // Reported only after the listing, so the output still shows whatever could be read; nothing
    // is extracted.
    if (damaged) return Fail("some members of '" + package + "' could not be read");
    // Every member name is checked before any member is written, so a refused name leaves nothing
    // extracted.
    if (!extractTo.empty())
        for (size_t i = 0; i < members.size(); ++i)
            if (std::string why = somnex::tools::UnsafeMemberName(members[i].entry.Name); !why.empty())
                return Fail("member " + std::to_string(i) + " of '" + package + "' is refused: " + why);
    // A file with a well-formed directory is a screensaver package only with its parameters.
    if (std::none_of(members.begin(), members.end(), [](const Member& m) { return m.kind == "parameters"; }))
        return Fail("'" + package + "' is not a screensaver package: no member holds its parameter database");
    if (!extractTo.empty()) {
        std::error_code ec;
        // A folder that is not there yet is made, as an archiver does.
        if (!fs::is_directory(extractTo, ec) && !fs::create_directories(extractTo, ec))
            return Fail("cannot make the folder '" + extractTo + "' to extract to: " +
                        (ec ? ec.message() : std::string("a file of that name is in the way")));
        // A trailing slash is added because ExtractAll is given the folder as a path prefix.
        if (extractTo.back() != '/') extractTo += '/';
        if (!reader.ExtractAll(extractTo)) return Fail(reader.Error());
    }
    return kOk;
}

// Registering at static initialisation puts "inspect" in the command table.
const HostCommandRegistrar command(
    {"inspect", "PACKAGE [--json] [--extract DIR]",
     "List a screensaver package's members, its parameters and its library records.",
     "Parameters are shown as section, key and value; bytes that are not text as their size and SHA-256,\n"
     "pictures also with their JPEG size. --extract writes every member into DIR\n"
     "(made when missing).",
     Inspect});

} // namespace

} // namespace host
