/*
 * Shared helpers for the decoder tests. PatternPixel and PatternSize define each test picture
 * pixel by pixel, and WritePpm stores it so that an outside command can convert it. A test then
 * checks the decoded result against the same PatternPixel values. TempDir gives each test a
 * scratch directory that is removed, with everything in it, when the object goes out of scope.
 * ReadAll and WriteAll move whole files, and Bytes appends little-endian integers and padding for
 * files built by hand.
 */
#pragma once
// Test pictures: a pixel pattern written as a binary PPM, which independent tools convert to the
// format under test.
#include "brindlewood/EngineError.h"
#include "platform/raster/Bitmap.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fixtures {

enum class Pattern { Colour, Grey, BlackWhite, Smooth, Solid };

inline plat::Color PatternPixel(Pattern p, int x, int y) {
    static const plat::Color sixteen[16] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                                            0xFF00FF, 0xFFFF00, 0x808080, 0x404040, 0x0080FF, 0x80FF00,
                                            0xFF0080, 0x204060, 0x604020, 0xC0C0C0};
    switch (p) {
    case Pattern::Colour:
        // The index is (3x + 5y) mod 16. Because 3 is coprime to 16, neighbours along a row always
        // differ: (1, 0) gives index 3, which is 0x00FF00, and (0, 1) gives index 5.
        return sixteen[(x * 3 + y * 5) % 16];
    case Pattern::Grey: {
        // Sixteen grey levels in steps of 17, from 0 up to 15 * 17 = 255.
        const uint8_t g = uint8_t(((x + 2 * y) % 16) * 17);
        return plat::MakeColor(g, g, g);
    }
    case Pattern::BlackWhite:
        // Black where x / 2 + y is a multiple of 3; the integer halving makes the black runs two
        // pixels wide.
        return ((x / 2 + y) % 3 == 0) ? plat::ColorBlack : plat::ColorWhite;
    case Pattern::Smooth:
        // Every channel fits in a byte while x and y stay below 32, which the 32 x 24 size keeps
        // true. The largest values are 248, 184 and 190.
        return plat::MakeColor(uint8_t(x * 8), uint8_t(y * 8), uint8_t(128 + x * 2));
    case Pattern::Solid:
        // One colour everywhere, so a picture that has been resized or framed still shows it at
        // its centre.
        return plat::MakeColor(200, 40, 90);
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

inline plat::Size PatternSize(Pattern p) {
    return p == Pattern::Smooth  ? plat::Size{32, 24}
           : p == Pattern::Solid ? plat::Size{16, 16}
                                 : plat::Size{13, 7};
}

inline void WritePpm(Pattern p, const std::string& path) {
    const plat::Size s = PatternSize(p);
    std::ofstream f(path, std::ios::binary);
    // Binary PPM header: magic, width, height and a maximum sample of 255, followed by three bytes
    // per pixel, red first, with rows from the top.
    f << "P6\n" << s.Width << ' ' << s.Height << "\n255\n";
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x) {
            const plat::Color c = PatternPixel(p, x, y);
            const char rgb[3] = {char(plat::RedOf(c)), char(plat::GreenOf(c)), char(plat::BlueOf(c))};
            f.write(rgb, 3);
        }
}

inline std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    // The extra parentheses keep the declaration from parsing as a function; a file that cannot be
    // opened yields an empty vector.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // A random number in the name keeps concurrent tests from sharing a directory.
        path =
            std::filesystem::temp_directory_path() / ("decoders-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path);
    }
    // Removes the directory and everything written into it.
    ~TempDir() { std::filesystem::remove_all(path); }
    // Joins a file name onto the directory and returns it as a string, the form that the helpers
    // and loaders here take.
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// Little-endian byte building for hand-made files.
struct Bytes {
    std::vector<uint8_t> v;
    // Each call appends and returns *this for chaining; u8 keeps only the low byte of x.
    Bytes& u8(unsigned x) { return v.push_back(uint8_t(x)), *this; }
    Bytes& u16(unsigned x) { return u8(x & 0xFF).u8(x >> 8); }
    // The low half goes first, so u32(0x11223344) appends 44 33 22 11.
    Bytes& u32(uint32_t x) { return u16(x & 0xFFFF).u16(x >> 16); }
    Bytes& fill(size_t n, uint8_t x = 0) { return v.insert(v.end(), n, x), *this; }
};

} // namespace fixtures
