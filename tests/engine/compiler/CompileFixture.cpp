/*
 * Implements the shared compile-test helpers: reading a package by its byte layout alone,
 * extracting members into scratch files for the independent store reader, decoding JPEG through
 * libjpeg, and writing small input projects and media into a per-test folder. ReadPackage yields
 * Member values, and ReadTable and ReadParams take one of those members back out to disk only for
 * as long as the reader needs it. SetUp must run before any writer, since every input path is
 * built under dir, and TearDown removes that whole folder.
 */
#include "tests/engine/compiler/CompileFixture.h"

#include "engine/project/Unit_IniPcvProjectFile.h"
#include "engine/project/Unit_IniVcvProjectFile.h"
#include "examples/ExampleProject.h"
#include "tests/engine/store/IndependentReader.h"

#include <jpeglib.h>
#include <unistd.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

namespace compiletest {

namespace {
// Assembles four bytes least significant first by walking from the highest byte down and shifting
// each in. For example, the bytes 01 00 00 00 give 1 and FF FF FF FF give -1. The caller must
// leave four readable bytes from `at`.
int32_t Le32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(s[at + i]);
    return int32_t(v);
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// jpeg_error_mgr comes first, so the err pointer libjpeg holds, which points at mgr, can be cast
// back to the whole JpegErr to reach the jump buffer.
struct JpegErr {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};
// Replaces libjpeg's default error_exit, which would end the process, with a jump back into
// InspectJpeg.
void OnJpegError(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<JpegErr*>(cinfo->err)->jump, 1);
}
} // namespace

// The layout read here: member bytes packed from offset 0, then a directory of `count` 264-byte
// entries, then the count as a final little-endian int32. Each entry holds a name length byte, the
// name, an offset at byte 256 and a size at byte 260. For example, members of 10 and 20 bytes make
// a 562-byte file: 30 + 2 * 264 + 4, with the directory at 30.
std::vector<Member> ReadPackage(const std::string& path) {
    std::string data = Slurp(path);
    std::vector<Member> members;
    if (data.size() < 4) {
        ADD_FAILURE() << path << " is too short for a package";
        return members;
    }
    int32_t count = Le32(data, data.size() - 4);
    // Computed in 64 bits so that a huge count read from a damaged tail goes negative instead of
    // wrapping; the check below then rejects it.
    int64_t dirAt = int64_t(data.size()) - 4 - 264 * int64_t(count);
    if (count < 0 || dirAt < 0) {
        ADD_FAILURE() << "directory of " << count << " entries does not fit";
        return members;
    }
    int64_t expectedOffset = 0;
    for (int32_t i = 0; i < count; ++i) {
        size_t e = size_t(dirAt) + 264 * size_t(i);
        uint8_t len = uint8_t(data[e]);
        Member m;
        m.Name = data.substr(e + 1, len);
        int32_t offset = Le32(data, e + 256), size = Le32(data, e + 260);
        // Members must follow one another with no gaps. The first must start at 0 and each later
        // one where the previous ended.
        EXPECT_EQ(offset, expectedOffset) << "member " << i;
        // A member reaching past dirAt would overlap the directory, so the loop stops there and
        // returns only the members read so far.
        if (offset < 0 || size < 0 || offset + int64_t(size) > dirAt) {
            ADD_FAILURE() << "member " << i << " lies outside the member data";
            return members;
        }
        m.Bytes = data.substr(size_t(offset), size_t(size));
        expectedOffset = offset + int64_t(size);
        members.push_back(m);
    }
    EXPECT_EQ(expectedOffset, dirAt) << "bytes between the last member and the directory";
    return members;
}

std::vector<std::map<std::string, std::string>> ReadTable(const fs::path& scratch, const Member& member,
                                                          const std::string& table) {
    // The reader takes a path, so the member is written to a scratch file named after it and
    // deleted once the records are read.
    fs::path file = scratch / ("extracted-" + member.Name);
    std::ofstream(file, std::ios::binary).write(member.Bytes.data(), std::streamsize(member.Bytes.size()));
    auto records = independent::readTable(file.string(), "TORVALQUINE", table);
    fs::remove(file);
    return records;
}

std::map<std::string, std::string> ReadParams(const fs::path& scratch, const Member& member) {
    std::map<std::string, std::string> params;
    // Keys join section and key with a slash, as in "IMAGES/COUNT". A later duplicate overwrites
    // an earlier one.
    for (auto& r : ReadTable(scratch, member, "Params")) params[r["Section"] + "/" + r["Key"]] = r["Value"];
    return params;
}

JpegInfo InspectJpeg(const std::string& bytes) {
    JpegInfo info;
    if (bytes.empty()) return info;
    jpeg_decompress_struct cinfo{};
    JpegErr err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    // A libjpeg error lands here through longjmp. The decompressor is destroyed and an all-default
    // JpegInfo with Valid false is returned.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return JpegInfo{};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), (unsigned long)bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    // Read right after the header, where the tables are already parsed.
    if (cinfo.quant_tbl_ptrs[0]) info.FirstQuant = cinfo.quant_tbl_ptrs[0]->quantval[0];
    jpeg_start_decompress(&cinfo);
    std::vector<unsigned char> row(size_t(cinfo.output_width) * size_t(cinfo.output_components));
    // Every scanline is decoded, so a corrupt or truncated body raises an error before Valid is
    // set.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&cinfo, &r, 1);
    }
    info.Width = int(cinfo.output_width);
    info.Height = int(cinfo.output_height);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    info.Valid = true;
    return info;
}

// The process id plus a random number keep parallel test processes and repeated runs in separate
// folders.
void CompileFixture::SetUp() {
    dir = fs::temp_directory_path() /
          ("somnex-compile-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    work = dir / "work";
    fs::create_directories(work);
}

void CompileFixture::TearDown() {
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

std::string CompileFixture::Picture(const std::string& name, int w, int h) {
    std::string path = (dir / name).string();
    // The last two arguments come from the name, so pictures with different names differ. For
    // example, "a.jpg" gives 5 % 13 = 5 and 'a' = 97.
    example::WritePicture(path, w, h, int(name.size()) % 13, uint32_t(name[0]));
    return path;
}

std::string CompileFixture::Tune(const std::string& name) {
    std::string path = (dir / name).string();
    example::WriteTune(path, 0.1, 440);
    return path;
}

std::string CompileFixture::Movie(const std::string& name, size_t size) {
    std::string path = (dir / name).string();
    std::string bytes(size, '\0');
    // Filler bytes depend on position and name length. They are then led by up to three bytes of
    // "FWS"; std::min keeps sizes below 3 in bounds.
    for (size_t i = 0; i < size; ++i) bytes[i] = char(i * 7 + name.size());
    std::memcpy(bytes.data(), "FWS", std::min<size_t>(3, size));
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

std::string CompileFixture::SlideshowProject(const std::vector<std::string>& pictures,
                                             const std::vector<std::string>& music, bool mute,
                                             int32_t quality) {
    example::ExampleProject show;
    show.Pictures = pictures;
    show.Music = music;
    show.Width = 160;
    show.Height = 120;
    show.Quality = quality;
    show.Mute = mute;
    std::string path = (dir / "show.pcv").string();
    example::WriteProject(path, show);
    return path;
}

std::string CompileFixture::FlashProject(const std::vector<std::string>& movies) {
    std::string path = (dir / "movies.vcv").string();
    // The calls run in this order: create the file, set its info, write the project, set the flash
    // count, write each movie entry, and close.
    somnex::TIniVCVProjectFile p;
    p.NewProject(path);
    p.FileInfo.EditorName = "Vectavio";
    p.FileInfo.EditorVersion = "2.0";
    p.ScrInfo.Name = "Movies";
    p.WriteProject();
    p.SetFlashCount(int32_t(movies.size()));
    for (size_t i = 0; i < movies.size(); ++i)
        p.WriteFlash(int32_t(i), {"movie" + std::to_string(i), movies[i]});
    p.CloseProject();
    return path;
}

std::vector<std::string> CompileFixture::FilesIn(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // Filenames only, at any depth, folders included. A folder that cannot be opened leaves the
    // list empty.
    for (auto& e : fs::recursive_directory_iterator(folder, ec))
        files.push_back(e.path().filename().string());
    return files;
}

} // namespace compiletest
