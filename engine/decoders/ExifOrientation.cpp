/*
 * Finds the orientation tag in an Exif APP1 payload and redraws a bitmap upright for it.
 * `ExifOrientation` checks the signature, the TIFF byte order and the magic number, then scans the
 * first directory's bounded entries. It returns a value from 1 to 8, or `OrientationAsStored`
 * whenever anything is missing or malformed. `Orient` turns that value into a start pixel and two
 * step vectors, and copies each pixel from the stored bitmap into a new one.
 */
#include "engine/decoders/ExifOrientation.h"

#include <cstring>

namespace somnex {

int ExifOrientation(const uint8_t* app1, size_t size) {
    static constexpr uint8_t Signature[6] = {'E', 'x', 'i', 'f', 0, 0};
    // The payload needs the 6-byte signature plus the 8-byte TIFF header that `u16(2)` and
    // `u32(4)` read.
    if (size < 6 + 8 || std::memcmp(app1, Signature, 6) != 0) return OrientationAsStored;
    const uint8_t* tiff = app1 + 6;
    const size_t n = size - 6;
    bool little;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        little = true;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        little = false;
    else
        return OrientationAsStored;
    auto u16 = [&](size_t at) -> uint32_t {
        return little ? uint32_t(tiff[at]) | uint32_t(tiff[at + 1]) << 8
                      : uint32_t(tiff[at]) << 8 | uint32_t(tiff[at + 1]);
    };
    auto u32 = [&](size_t at) -> uint32_t {
        return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
    };
    if (u16(2) != 42) return OrientationAsStored;
    const size_t ifd = u32(4);
    // The bounds are tested by subtraction so that a huge offset cannot overflow `ifd + 2`.
    if (ifd > n || n - ifd < 2) return OrientationAsStored;
    const size_t entries = u16(ifd);
    for (size_t i = 0; i < entries; ++i) {
        const size_t at = ifd + 2 + i * 12;
        // The scan stops at the first entry that does not fit wholly inside the payload.
        if (at > n || n - at < 12) break;
        // Orientation: one SHORT, stored in the first two bytes of the value field.
        if (u16(at) == 0x0112 && u16(at + 2) == 3 && u32(at + 4) == 1) {
            const uint32_t value = u16(at + 8);
            // Values outside 1..8 are treated as no rotation.
            return value >= 1 && value <= 8 ? int(value) : OrientationAsStored;
        }
    }
    return OrientationAsStored;
}

plat::Bitmap Orient(const plat::Bitmap& stored, int orientation) {
    if (orientation <= OrientationAsStored || orientation > 8 || stored.Empty()) return stored;
    const int sw = stored.Width(), sh = stored.Height(), bpp = stored.BytesPerPixel();
    // When sides swap, the output is sh wide and sw tall.
    const bool swap = SwapsSides(orientation);
    const int w = swap ? sh : sw, h = swap ? sw : sh;
    plat::Bitmap out = plat::Bitmap::Unfilled(w, h, stored.Format());
    out.SetTransparent(stored.Transparent());
    // For each shown pixel (x, y), the stored one: a step along the shown row moves the stored
    // position by (dx, dy), a step down by (ex, ey), starting from (x0, y0).
    int x0 = 0, y0 = 0, dx = 1, dy = 0, ex = 0, ey = 1;
    // Take case 6 with sw=4 and sh=2. Shown row y starts at stored (y, 1), and each step along the
    // row moves one stored row up. So shown (x, y) is stored (y, 1-x).
    switch (orientation) {
    case 2:
        x0 = sw - 1, dx = -1;
        break;
    case 3:
        x0 = sw - 1, y0 = sh - 1, dx = -1, ey = -1;
        break;
    case 4:
        y0 = sh - 1, ey = -1;
        break;
    case 5:
        dx = 0, dy = 1, ex = 1, ey = 0;
        break;
    case 6:
        y0 = sh - 1, dx = 0, dy = -1, ex = 1, ey = 0;
        break;
    case 7:
        x0 = sw - 1, y0 = sh - 1, dx = 0, dy = -1, ex = -1, ey = 0;
        break;
    case 8:
        x0 = sw - 1, dx = 0, dy = 1, ex = -1, ey = 0;
        break;
    default:
        break;
    }
    // One byte offset covers both the column and the row move. It is negative when dy or dx is -1.
    const ptrdiff_t step = ptrdiff_t(dy) * stored.Stride() + dx * bpp;
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = stored.ScanLine(y0 + ey * y) + ptrdiff_t(x0 + ex * y) * bpp;
        uint8_t* d = out.ScanLine(y);
        for (int x = 0; x < w; ++x, s += step, d += bpp) std::memcpy(d, s, size_t(bpp));
    }
    return out;
}

} // namespace somnex
