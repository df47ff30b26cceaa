#include "platform/movie/SwfFile.h"

#include <zlib.h>

#include <fstream>
#include <iterator>

namespace plat {

namespace {

constexpr size_t kHeaderSize = 8;

uint32_t Le32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

// Inflates the whole stream without keeping it: only its length and soundness matter here.
std::string CheckZlib(std::string_view packed, uint32_t expected) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return "the decompressor could not start";
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = uInt(packed.size());
    unsigned char out[16384];
    uint64_t total = 0;
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = out;
        z.avail_out = sizeof out;
        rc = inflate(&z, Z_NO_FLUSH);
        total += sizeof out - z.avail_out;
        if (total > expected) break;
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break; // input ended inside the stream
    }
    inflateEnd(&z);
    if (total > expected) return "its compressed data is longer than its header says";
    if (rc == Z_STREAM_END) return {};
    if (rc == Z_BUF_ERROR) return "it is truncated";
    return "its compressed data is damaged";
}

} // namespace

bool LooksLikeSwf(std::string_view head) {
    if (head.size() < 3 || head[1] != 'W' || head[2] != 'S') return false;
    return head[0] == 'F' || head[0] == 'C' || head[0] == 'Z';
}

bool IsSwfFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char head[3] = {};
    return in.read(head, 3) && LooksLikeSwf(std::string_view(head, 3));
}

SwfInfo CheckSwf(std::string_view b) {
    SwfInfo info;
    if (!LooksLikeSwf(b)) {
        info.Problem = "it is not an SWF movie";
        return info;
    }
    if (b.size() < kHeaderSize) {
        info.Problem = "it is truncated";
        return info;
    }
    info.Version = uint8_t(b[3]);
    info.DeclaredSize = Le32(b, 4);
    if (info.DeclaredSize > kMaxSwfSize) {
        info.Problem =
            "its header declares " + std::to_string(info.DeclaredSize) + " bytes, more than a movie may have";
        return info;
    }
    // Smallest body: a frame rectangle of one byte, frame rate and frame count.
    if (info.DeclaredSize < kHeaderSize + 5) {
        info.Problem = "its header declares an impossible size";
        return info;
    }
    if (b[0] == 'F') {
        if (b.size() < info.DeclaredSize) info.Problem = "it is truncated";
    } else if (b[0] == 'C') {
        info.Problem = CheckZlib(b.substr(kHeaderSize), info.DeclaredSize - kHeaderSize);
    } else {
        // LZMA: 4 bytes of compressed length and 5 of properties; the stream is the player's to read.
        if (b.size() < kHeaderSize + 9 || b.size() - kHeaderSize - 9 < Le32(b, kHeaderSize))
            info.Problem = "it is truncated";
    }
    return info;
}

SwfInfo CheckSwfFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {"it cannot be read"};
    char head[kHeaderSize] = {};
    in.read(head, kHeaderSize);
    // A huge declared size is refused before the rest is read.
    SwfInfo info = CheckSwf(std::string_view(head, size_t(in.gcount())));
    if (!info.Problem.empty() && info.Problem != "it is truncated") return info;
    if (size_t(in.gcount()) < kHeaderSize) return info;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A compressed movie is smaller than its declared size, a plain one hardly larger.
    if (size < 0 || uint64_t(size) > uint64_t(kMaxSwfSize) + kHeaderSize) return {"it is too large"};
    in.seekg(0);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return CheckSwf(bytes);
}

} // namespace plat
