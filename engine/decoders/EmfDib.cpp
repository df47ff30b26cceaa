/*
 * Decodes a device-independent bitmap held inside one metafile record into a platform bitmap.
 * `ReadEmfDib` first checks that the header and pixel ranges lie inside the record and that the
 * header describes a supported layout: uncompressed, or bitfields at 16 or 32 bits. It then reads
 * the channel masks or the colour table and reports the pixel count to `charge`. Only after that
 * does it allocate the picture and convert each row to three colour bytes per pixel. Any rejected
 * layout returns nothing, with no allocation made.
 */
#include "engine/decoders/EmfDib.h"

#include "engine/decoders/ByteReader.h"
#include "engine/decoders/Decoders.h"
#include "engine/decoders/EmfDecoder.h"
#include "engine/decoders/EmfRecords.h"

#include <cstdlib>
#include <vector>

namespace somnex {

using emf::I32;

std::optional<plat::Bitmap> ReadEmfDib(const uint8_t* rec, size_t recSize, uint32_t offBmi, uint32_t cbBmi,
                                       uint32_t offBits, uint32_t cbBits, bool& bottomUp,
                                       const std::string& what, const std::function<void(int64_t)>& charge) {
    // The sums are taken in 64 bits so that a large offset plus a size cannot wrap past `recSize`.
    // Forty bytes is the smallest header that the reads below need.
    if (uint64_t(offBmi) + cbBmi > recSize || uint64_t(offBits) + cbBits > recSize || cbBmi < 40)
        return std::nullopt;
    ByteReader h(rec + offBmi, cbBmi, what);
    const uint32_t headerSize = h.U32LE();
    const int32_t width = I32(h), height = I32(h);
    h.Skip(2);
    const int bits = h.U16LE();
    const uint32_t compression = h.U32LE();
    h.Skip(12);
    uint32_t used = h.U32LE();
    if (headerSize < 40 || headerSize > cbBmi) return std::nullopt;
    if (width <= 0 || height == 0 || height == INT32_MIN) return std::nullopt;
    const int64_t rows = std::abs(int64_t(height));
    bottomUp = height > 0;
    // Compression 0 is plain pixels, and 3 (bitfields) is accepted only at 16 or 32 bits.
    if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32))) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
    CheckPictureSize(width, rows, what, MaxEmfPixels);
    // Each row is padded to a multiple of four bytes. For example, width 3 at 24 bits gives
    // (72+31)/32*4 = 12, and width 10 at 1 bit gives 4.
    const uint64_t stride = (uint64_t(width) * uint64_t(bits) + 31) / 32 * 4;
    if (stride * uint64_t(rows) > cbBits) return std::nullopt;
    // The three masks are read from bytes 40 to 52 of the header block, so it must be at least
    // that long.
    if (compression == 3 && cbBmi < 52) return std::nullopt;

    uint32_t masks[3] = {0, 0, 0};
    if (bits == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    // The colour table starts right after the header, whatever the header's version length.
    h.Seek(headerSize);
    if (compression == 3) {
        // The masks follow the 40-byte header, inside it for the later header versions.
        ByteReader m(rec + offBmi + 40, 12, what);
        // With a 40-byte header the masks sit where the table would start, so `h` is moved past
        // them.
        if (headerSize == 40) h.Skip(12);
        for (uint32_t& mask : masks) mask = m.U32LE();
    }
    std::vector<plat::Color> table;
    if (bits <= 8) {
        // A count of zero or one above 2^bits means the full table, for example 16 entries at 4
        // bits.
        if (used == 0 || used > (1u << bits)) used = 1u << bits;
        // Entries not read, from a short count or a truncated block, stay black.
        table.assign(1u << bits, plat::ColorBlack);
        for (uint32_t i = 0; i < used && h.Left() >= 4; ++i) {
            const uint8_t* e = h.Take(4);
            table[i] = plat::MakeColor(e[2], e[1], e[0]);
        }
    }
    // `charge` is called before `AllocatePicture`, so a caller can refuse a costly picture first.
    charge(int64_t(width) * rows);
    plat::Bitmap dib = AllocatePicture(width, rows, what, MaxEmfPixels);
    // Scales a masked field to 0..255. For mask 0x7C00 the shift is 10 and the top is 31, so a
    // field value of 16 gives 16*255/31 = 131.
    const auto channel = [](uint32_t v, uint32_t mask) -> uint8_t {
        if (mask == 0) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        const uint64_t top = mask >> shift;
        return uint8_t(uint64_t((v & mask) >> shift) * 255 / top);
    };
    for (int64_t y = 0; y < rows; ++y) {
        // For bottom-up data, output row y comes from stored row rows-1-y.
        const uint8_t* src = rec + offBits + (bottomUp ? rows - 1 - y : y) * stride;
        uint8_t* dst = dib.ScanLine(int(y));
        for (int32_t x = 0; x < width; ++x, dst += 3) {
            plat::Color c;
            if (bits <= 8) {
                const int perByte = 8 / bits;
                // Pixels are packed from the high bits down. At 4 bits, x=2 gives shift 4 (high
                // nibble) and x=3 gives shift 0 (low nibble).
                const int shift = 8 - bits * (x % perByte + 1);
                c = table[(src[x / perByte] >> shift) & ((1 << bits) - 1)];
            } else if (bits == 24) {
                c = plat::MakeColor(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]);
            } else {
                const uint32_t v = bits == 16
                                       ? uint32_t(src[x * 2] | src[x * 2 + 1] << 8)
                                       : uint32_t(src[x * 4]) | uint32_t(src[x * 4 + 1]) << 8 |
                                             uint32_t(src[x * 4 + 2]) << 16 | uint32_t(src[x * 4 + 3]) << 24;
                c = plat::MakeColor(channel(v, masks[0]), channel(v, masks[1]), channel(v, masks[2]));
            }
            // The output is written as blue, green, red, three bytes a pixel, matching `dst += 3`.
            dst[0] = plat::BlueOf(c), dst[1] = plat::GreenOf(c), dst[2] = plat::RedOf(c);
        }
    }
    return dib;
}

} // namespace somnex
