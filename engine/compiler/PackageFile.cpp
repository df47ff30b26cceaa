/*
 * Writes and reads the package layout that the header describes. Execute measures every member
 * first, then streams them in 64 KiB blocks into a temporary file through plat::ReplaceFile,
 * recording each offset and size, and appends the directory and count; only a complete write
 * replaces the target. Reading starts with readDirectory, which checks the count, where the
 * directory sits and that members chain end to end before any member is used. Open forces that
 * read, and the extract calls run it lazily through ensureDirectory. Extraction copies each member
 * into a freshly made file once its name passes UnsafeMemberName.
 */
#include "engine/compiler/PackageFile.h"

#include "brindlewood/EngineError.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace somnex {

namespace {

// The block size for copying. In Execute, ShouldStop is asked before each block is read.
constexpr size_t kChunk = 1 << 16;

// Owns one descriptor and closes it when leaving scope, which covers every early return in the
// readers.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // False when the file ends or fails before `size` bytes.
    bool readAt(void* to, size_t size, int64_t at) const {
        auto* p = static_cast<uint8_t*>(to);
        while (size > 0) {
            // pread leaves the file offset alone, so several reads can share one descriptor. EINTR
            // is retried, short reads loop on, and end of file (0) or an error gives false.
            ssize_t n = ::pread(fd_, p, size, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            p += n, at += n, size -= size_t(n);
        }
        return true;
    }

private:
    int fd_;
};

bool regularFile(const std::string& path, int64_t* size = nullptr) {
    struct stat st {};
    // An empty path, a failed stat or anything other than a regular file, such as a folder or
    // FIFO, gives false; size is filled only on success.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (size) *size = st.st_size;
    return true;
}

void putLE32(uint8_t* at, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01. A negative value keeps its
    // two's-complement bits through the uint32_t cast.
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(u >> (8 * i));
}

int32_t getLE32(const uint8_t* at) {
    // The inverse of putLE32: bytes 04 03 02 01 read back as 0x01020304.
    uint32_t u = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
    return static_cast<int32_t>(u);
}

std::string printable(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        // Control bytes become \xHH, so a newline shows as "\x0A". Bytes from 0x80 up pass through
        // unchanged.
        if (c < 0x20 || c == 0x7F) {
            static const char hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

std::string damaged(const std::string& package, const std::string& why) {
    return "Package '" + package + "' is damaged: " + why + ".";
}

std::string refused(const std::string& package, size_t index, const std::string& name,
                    const std::string& why) {
    return "Member " + std::to_string(index) + " of package '" + package + "' is refused: " + why + " ('" +
           printable(name) + "').";
}

} // namespace

std::string PackageNamePart(const std::string& path) {
    auto at = path.find_last_of("/\\");
    // "dir\\a.bmp" and "dir/a.bmp" both give "a.bmp"; a path ending in a separator gives "".
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string UnsafeMemberName(const std::string& name) {
    if (name.empty()) return "the name is empty";
    if (name == ".") return "the name is '.'";
    // Any run of two dots is refused, so "a..b" fails as well as "..". The order of the checks
    // decides which reason is reported.
    if (name.find("..") != std::string::npos) return "the name holds '..'";
    for (unsigned char c : name) {
        if (c == '/' || c == '\\') return "the name holds a path separator";
        if (c < 0x20 || c == 0x7F) return "the name holds a control character";
    }
    return {};
}

// ---- Writing ----

void TPackageFile::Execute() {
    auto blank = [](unsigned char c) { return c == ' ' || c == '\t'; };
    // An empty name also counts as blank. This goes through Error, which does nothing unless
    // OnError is set, and Execute then returns having written nothing.
    if (std::all_of(PackageFileName.begin(), PackageFileName.end(), blank)) {
        Error(kNoPackageName);
        return;
    }
    // Everything that can be known before writing is checked first, so a refused package leaves
    // the previous file, if any, untouched.
    std::vector<TPackageEntry> entries(PackageFileList.size());
    // Summed in 64 bits so the total cannot wrap before it is compared with the limit.
    int64_t total = 0;
    for (size_t i = 0; i < PackageFileList.size(); ++i) {
        const std::string& member = PackageFileList[i];
        int64_t size = 0;
        if (!regularFile(member, &size)) throw EngineError("Cannot open file \"" + member + "\"");
        total += size;
        if (total > kPackageDataLimit)
            throw EngineError("Cannot write package \"" + PackageFileName +
                              "\": its members total more than " + std::to_string(kPackageDataLimit) +
                              " bytes, the most a package can hold");
        // The stored name is the path's last part cut to 255 bytes, so it fits the one-byte length
        // field.
        entries[i].Name = PackageNamePart(member).substr(0, kPackageNameSize);
    }

    // Written beside the old package and renamed over it only when whole: a failed, cancelled or
    // killed build leaves the old package as it was, or none.
    Fire(OnBeginPackage);
    const std::string tooBig = "Cannot write package \"" + PackageFileName +
                               "\": its members total more than " + std::to_string(kPackageDataLimit) +
                               " bytes, the most a package can hold";
    bool stopped = false;
    // Returning false makes ReplaceFile drop the temporary file and leave the target as it was.
    auto write = [&](plat::FileSink& out) {
        std::vector<uint8_t> buffer(kChunk);
        int64_t offset = 0;
        for (size_t i = 0; i < PackageFileList.size(); ++i) {
            const std::string& member = PackageFileList[i];
            plat::RegularFile in;
            std::string why;
            if (!in.Open(member, why)) throw EngineError("Cannot open file \"" + member + "\": " + why);
            Fire(OnPackageFile, int32_t(i), entries[i].Name);
            int64_t size = 0;
            for (;;) {
                // Sets stopped and returns false, so the failed ReplaceFile below is recognised as
                // a cancel.
                if (ShouldStop && ShouldStop()) return !(stopped = true);
                long long n = in.Read(buffer.data(), buffer.size());
                if (n < 0) throw EngineError("Cannot read file \"" + member + "\"");
                if (n == 0) break;
                size += n;
                // The member may have grown since it was measured.
                if (offset + size > kPackageDataLimit) throw EngineError(tooBig);
                if (!out.Write(buffer.data(), size_t(n))) return false;
            }
            entries[i].Offset = int32_t(offset);
            entries[i].Size = int32_t(size);
            offset += size;
        }
        // The buffer starts zeroed, which gives names their zero padding. It holds one 264-byte
        // entry per member plus the 4-byte count, so two members make 532 bytes.
        std::vector<uint8_t> directory(entries.size() * kPackageEntrySize + 4, 0);
        for (size_t i = 0; i < entries.size(); ++i) {
            uint8_t* e = directory.data() + i * kPackageEntrySize;
            e[0] = uint8_t(entries[i].Name.size());
            std::memcpy(e + 1, entries[i].Name.data(), entries[i].Name.size());
            putLE32(e + 256, entries[i].Offset);
            putLE32(e + 260, entries[i].Size);
        }
        // The count goes last, where readDirectory looks for it first.
        putLE32(directory.data() + directory.size() - 4, int32_t(entries.size()));
        return out.Write(directory.data(), directory.size());
    };
    std::string error;
    plat::ReplaceOptions output;
    output.FollowLink = false;
    // Only a package that starts with its player gets the execute bits.
    output.Mode = Executable ? 0755 : 0644;
    if (!plat::ReplaceFile(PackageFileName, write, &error, output)) {
        // A cancelled build returns quietly, with no OnCompletePackage and no error.
        if (stopped) return;
        throw EngineError("Cannot write file \"" + PackageFileName + "\": " + error);
    }
    Fire(OnCompletePackage);
}

// ---- Reading ----

bool TPackageFile::readDirectory() {
    // State is reset first, so a failed read leaves empty lists and directoryGood_ false.
    // directoryRead_ still records the attempt for this name.
    PackageFileList.clear();
    entries_.clear();
    directoryRead_ = true;
    directoryGood_ = false;
    readFrom_ = PackageFileName;
    int64_t fileSize = 0;
    if (!regularFile(PackageFileName, &fileSize)) {
        Error(kNoPackageName);
        return false;
    }
    Fd in(::open(PackageFileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.ok()) {
        Error("Cannot open file \"" + PackageFileName + "\"");
        return false;
    }
    uint8_t tail[4];
    if (fileSize < 4 || !in.readAt(tail, 4, fileSize - 4)) {
        Error(damaged(PackageFileName, "it is too short to hold a member count"));
        return false;
    }
    const int32_t count = getLE32(tail);
    // Example: two members of 10 and 20 bytes make a 562-byte file; 562 - 4 - 2*264 = 30, which is
    // where the directory starts. Computed in 64 bits so a huge count cannot overflow.
    const int64_t directoryAt = fileSize - 4 - int64_t(kPackageEntrySize) * count;
    // A negative count, or one whose directory would begin before offset 0, is rejected before
    // anything is allocated.
    if (count < 0 || directoryAt < 0) {
        Error(
            damaged(PackageFileName, "its member count " + std::to_string(count) + " does not fit the file"));
        return false;
    }
    std::vector<uint8_t> directory(size_t(count) * kPackageEntrySize);
    if (!in.readAt(directory.data(), directory.size(), directoryAt)) {
        Error(damaged(PackageFileName, "its directory cannot be read"));
        return false;
    }
    // Members are chained as the writer lays them out: each starts where the one before ends and
    // the last ends where the directory starts. Anything else (overlapping members that would
    // make a small package extract to gigabytes, gaps, sizes past the data) is damage.
    std::vector<TPackageEntry> entries(static_cast<size_t>(count));
    int64_t expected = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* e = directory.data() + size_t(i) * kPackageEntrySize;
        TPackageEntry& entry = entries[size_t(i)];
        // The length byte is capped at kPackageNameSize, so the name never reads past its 255-byte
        // field.
        entry.Name.assign(reinterpret_cast<const char*>(e + 1), std::min<size_t>(e[0], kPackageNameSize));
        entry.Offset = getLE32(e + 256);
        entry.Size = getLE32(e + 260);
        const std::string which = "member " + std::to_string(i) + " ('" + printable(entry.Name) + "')";
        // Checked in 64 bits so Offset + Size cannot wrap; no member may reach into the directory.
        if (entry.Offset < 0 || entry.Size < 0 || int64_t(entry.Offset) + entry.Size > directoryAt) {
            Error(damaged(PackageFileName, which + " lies outside the member data"));
            return false;
        }
        if (entry.Offset != expected) {
            Error(damaged(PackageFileName, which + " does not start where the member before it ends"));
            return false;
        }
        expected += entry.Size;
    }
    // In the example above, expected runs 0, 10, 30 and matches directoryAt 30; trailing bytes or
    // a gap before the directory fail here.
    if (expected != directoryAt) {
        Error(damaged(PackageFileName, "its members end at " + std::to_string(expected) +
                                           ", not where its directory starts (" +
                                           std::to_string(directoryAt) + ")"));
        return false;
    }
    entries_ = std::move(entries);
    for (const TPackageEntry& e : entries_) PackageFileList.push_back(e.Name);
    directoryGood_ = true;
    return true;
}

bool TPackageFile::ensureDirectory() {
    // The directory is read again when it was never read for the current PackageFileName, or when
    // the last read for it failed.
    if (DirectoryRead()) {
        if (!directoryGood_) return readDirectory();
        return true;
    }
    return readDirectory();
}

bool TPackageFile::Open(const std::string& PackagePath) {
    // An empty path keeps the current PackageFileName, so the same package can be read again.
    if (!PackagePath.empty()) PackageFileName = PackagePath;
    return readDirectory();
}

bool TPackageFile::indexTest(int32_t Index) {
    // Checked on every call, so a package removed since it was opened is reported by name rather
    // than as damage.
    if (!regularFile(PackageFileName)) {
        Error(kNoPackageName);
        return false;
    }
    if (!ensureDirectory()) return false;
    if (Index < 0 || Index >= int32_t(entries_.size())) {
        Error(kNoPackageId);
        return false;
    }
    return true;
}

bool TPackageFile::ExtractToStream(int32_t Index, std::vector<uint8_t>& Stream) {
    if (!indexTest(Index)) return false;
    Stream.clear();
    const TPackageEntry& e = entries_[size_t(Index)];
    // A descriptor that fails to open is reported as a cut-short member, just like a short read.
    Fd in(::open(PackageFileName.c_str(), O_RDONLY | O_CLOEXEC));
    Stream.resize(size_t(e.Size));
    if (!in.ok() || !in.readAt(Stream.data(), Stream.size(), e.Offset)) {
        Stream.clear();
        Error(damaged(PackageFileName, "member " + std::to_string(Index) + " is cut short"));
        return false;
    }
    return true;
}

std::string TPackageFile::writeMember(int32_t Index, const std::string& path) {
    const TPackageEntry& e = entries_[size_t(Index)];
    // The name is checked here as well, because ExtractFile reaches this without the up-front
    // check that ExtractAll makes.
    if (std::string why = UnsafeMemberName(e.Name); !why.empty())
        return refused(PackageFileName, size_t(Index), e.Name, why);
    Fd in(::open(PackageFileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.ok()) return "Cannot open file \"" + PackageFileName + "\"";
    // Each target is made fresh and renamed into place: an existing file, a planted link, hard
    // link or FIFO is replaced, never opened or written through.
    std::string error;
    auto copy = [&](plat::FileSink& out) {
        // A zero-size member gets an empty buffer, skips the loop and becomes an empty file.
        std::vector<uint8_t> buffer(std::min<size_t>(kChunk, size_t(e.Size)));
        int64_t at = e.Offset, left = e.Size;
        while (left > 0) {
            size_t n = size_t(std::min<int64_t>(left, int64_t(buffer.size())));
            if (!in.readAt(buffer.data(), n, at)) {
                error = damaged(PackageFileName, "member " + std::to_string(Index) + " is cut short");
                return false;
            }
            if (!out.Write(buffer.data(), n)) return false;
            at += int64_t(n), left -= int64_t(n);
        }
        return true;
    };
    plat::ReplaceOptions target;
    target.FollowLink = false;
    target.Mode = 0644;
    std::string why;
    // A read error that copy recorded takes priority over ReplaceFile's own reason.
    if (!plat::ReplaceFile(path, copy, &why, target) && error.empty())
        error = "Cannot write file \"" + path + "\": " + why;
    return error;
}

void TPackageFile::ExtractFile(int32_t Index, const std::string& TargetFolder, std::string& Path) {
    Path.clear();
    if (!indexTest(Index)) return;
    Fire(OnBeginExtract);
    // TargetFolder is used as a prefix, so it must end with a separator for the file to land
    // inside it.
    const std::string path = TargetFolder + entries_[size_t(Index)].Name;
    Fire(OnExtractFile, Index, path);
    if (std::string error = writeMember(Index, path); error.empty())
        Path = path;
    else
        Error(error);
    // Fired whether or not the member was written, so begin and complete always pair up.
    Fire(OnCompleteExtract);
}

bool TPackageFile::ExtractAll(const std::string& TargetFolder) {
    // Unlike ExtractFile, a missing package is reported here only through ensureDirectory's own
    // errors.
    if (!ensureDirectory()) return false;
    // A package with one hostile name writes nothing at all.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (std::string why = UnsafeMemberName(entries_[i].Name); !why.empty()) {
            Error(refused(PackageFileName, i, entries_[i].Name, why));
            return false;
        }
    Fire(OnBeginExtract);
    bool ok = true;
    // Stops at the first failure; members written before it stay on disk.
    for (size_t i = 0; i < entries_.size() && ok; ++i) {
        const std::string path = TargetFolder + entries_[i].Name;
        Fire(OnExtractFile, int32_t(i), path);
        if (std::string error = writeMember(int32_t(i), path); !error.empty()) {
            Error(error);
            ok = false;
        }
    }
    // Fired even after a failure, and returns false in that case.
    Fire(OnCompleteExtract);
    return ok;
}

} // namespace somnex
