/*
 * Builds uncompressed AVI files in memory. Riff appends little-endian fields and four-character
 * tags to a byte string. Open reserves a size field that Close fills in later, so each Open needs
 * a matching Close in nesting order. SolidAvi writes the header lists, then one chunk per frame
 * inside the movi list, and ends with an idx1 index of those chunks.
 */
#pragma once
// Small uncompressed AVI movies of one colour, written by the tests themselves.
#include <cstdint>
#include <string>
#include <vector>

namespace somnex::test {

// Little-endian pieces of a RIFF file.
struct Riff {
    std::string bytes;
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes += char((v >> (8 * i)) & 0xFF);
    }
    void U16(uint16_t v) {
        bytes += char(v & 0xFF);
        bytes += char(v >> 8);
    }
    void Tag(const char* t) { bytes.append(t, 4); }
    // Returns where the zero size placeholder sits; the size later counts the type tag and
    // everything written after it.
    size_t Open(const char* tag, const char* type = nullptr) {
        Tag(tag);
        size_t at = bytes.size();
        U32(0);
        if (type) Tag(type);
        return at;
    }
    void Close(size_t at) {
        // The size leaves out the tag and the size field itself: Open at offset 4, then 12 more
        // bytes, gives 20 - 4 - 4 = 12.
        uint32_t size = uint32_t(bytes.size() - at - 4);
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char((size >> (8 * i)) & 0xFF);
    }
};

// An uncompressed AVI of Frames frames of one colour (blue, green, red), Width a multiple of 4.
inline std::string SolidAvi(int Width, int Height, int Frames, int Fps, uint8_t B, uint8_t G, uint8_t R) {
    // Three bytes per pixel, so 64x48 gives 9216. With Width a multiple of 4, each row is already
    // a multiple of 4 bytes and needs no padding.
    const uint32_t frameBytes = uint32_t(Width * Height * 3);
    Riff f;
    size_t riff = f.Open("RIFF", "AVI ");
    size_t hdrl = f.Open("LIST", "hdrl");
    size_t avih = f.Open("avih");
    for (uint32_t v : {uint32_t(1000000 / Fps), frameBytes * uint32_t(Fps), 0u, 0x10u, uint32_t(Frames), 0u,
                       1u, frameBytes, uint32_t(Width), uint32_t(Height), 0u, 0u, 0u, 0u})
        f.U32(v);
    f.Close(avih);
    size_t strl = f.Open("LIST", "strl");
    size_t strh = f.Open("strh");
    f.Tag("vids");
    f.Tag("DIB ");
    for (uint32_t v : {0u, 0u, 0u, 1u, uint32_t(Fps), 0u, uint32_t(Frames), frameBytes, 0xFFFFFFFFu, 0u})
        f.U32(v);
    for (uint16_t v : {uint16_t(0), uint16_t(0), uint16_t(Width), uint16_t(Height)}) f.U16(v);
    f.Close(strh);
    size_t strf = f.Open("strf");
    f.U32(40);
    f.U32(uint32_t(Width));
    f.U32(uint32_t(Height));
    f.U16(1);
    f.U16(24);
    for (uint32_t v : {0u, frameBytes, 0u, 0u, 0u, 0u}) f.U32(v);
    f.Close(strf);
    f.Close(strl);
    f.Close(hdrl);
    size_t movi = f.Open("LIST", "movi");
    const size_t moviData = movi + 4; // offsets count from the "movi" type
    std::vector<uint32_t> offsets;
    std::string pixels;
    for (int i = 0; i < Width * Height; ++i) pixels += {char(B), char(G), char(R)};
    for (int i = 0; i < Frames; ++i) {
        // Taken before Open, so the offset points at the chunk's own tag.
        offsets.push_back(uint32_t(f.bytes.size() - moviData));
        size_t chunk = f.Open("00db");
        f.bytes += pixels;
        f.Close(chunk);
    }
    f.Close(movi);
    size_t idx = f.Open("idx1");
    for (uint32_t off : offsets) {
        f.Tag("00db");
        // Every frame is flagged as a key frame.
        f.U32(0x10);
        f.U32(off);
        f.U32(frameBytes);
    }
    f.Close(idx);
    // Closed last, so the RIFF size covers the whole file except its first eight bytes.
    f.Close(riff);
    return f.bytes;
}

} // namespace somnex::test
