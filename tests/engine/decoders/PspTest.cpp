// Paint Shop Pro files built byte by byte: no tool at hand writes them.
#include "engine/decoders/PictureFormats.h"

#include "Fixtures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

using namespace fixtures;

namespace {

using ByteVec = std::vector<uint8_t>;

// These are the numbers written into the attributes block. 3 is used below as a JPEG channel
// coding that must be refused.
enum { None = 0, Rle = 1, Lz77 = 2 };

ByteVec Cat(std::initializer_list<ByteVec> parts) {
    ByteVec out;
    for (const ByteVec& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// PSP run-length code: repeats of three or more as 128 + n, the rest as literal runs.
ByteVec RleEncode(const ByteVec& in) {
    // Example: 5 5 5 5 1 2 encodes as 132 5, then 2 1 2.
    ByteVec out;
    for (size_t i = 0; i < in.size();) {
        size_t run = 1;
        while (i + run < in.size() && in[i + run] == in[i] && run < 127) ++run;
        if (run >= 3) {
            out.push_back(uint8_t(128 + run));
            out.push_back(in[i]);
            i += run;
            continue;
        }
        size_t n = 0;
        // A literal run ends before three equal bytes so that the next pass codes them as a
        // repeat, and it holds at most 128 bytes.
        while (i + n < in.size() && n < 128 &&
               !(i + n + 2 < in.size() && in[i + n] == in[i + n + 1] && in[i + n] == in[i + n + 2]))
            ++n;
        if (n == 0) n = 1;
        out.push_back(uint8_t(n));
        out.insert(out.end(), in.begin() + long(i), in.begin() + long(i + n));
        i += n;
    }
    return out;
}

ByteVec Pack(int compression, const ByteVec& raw) {
    if (compression == Rle) return RleEncode(raw);
    if (compression == Lz77) {
        // compressBound sizes the buffer for the worst case, and the resize then trims it to the
        // length zlib reports.
        uLongf n = compressBound(uLong(raw.size()));
        ByteVec out(n);
        compress(out.data(), &n, raw.data(), uLong(raw.size()));
        out.resize(n);
        return out;
    }
    return raw;
}

// Right and bottom are one past the last column and row: {0, 0, 5, 3} covers 5 x 3.
struct Rect {
    int l, t, r, b;
};

// Blocks of file version `major`: version 3 puts the fixed part's length in the block header,
// later versions lead the fixed part with its own length.
struct Psp {
    int major = 6;
    int compression = None;

    // Header: the ~BK tag, the block id, in version 3 the fixed part's length, then the body
    // length. For version 4 and later, a chunked body starts with the fixed part's length plus 4,
    // so a 10-byte fixed part gets the prefix 14. Bank passes chunked false, so its body holds
    // only the layer blocks.
    ByteVec Block(uint16_t id, const ByteVec& fixed, const ByteVec& rest, bool chunked = true) const {
        Bytes b;
        b.v = {'~', 'B', 'K', 0};
        const ByteVec body = major >= 4 && chunked
                                 ? Cat({Bytes().u32(uint32_t(fixed.size() + 4)).v, fixed, rest})
                                 : Cat({fixed, rest});
        b.u16(id);
        if (major < 4) b.u32(uint32_t(fixed.size()));
        b.u32(uint32_t(body.size()));
        return Cat({b.v, body});
    }

    ByteVec Attributes(int w, int h, int depth, bool grey = false) const {
        Bytes f;
        // Width and height come first, and the compression number and bit depth are written as
        // given.
        f.u32(uint32_t(w)).u32(uint32_t(h)).fill(8).u8(1).u16(unsigned(compression)).u16(unsigned(depth));
        // Depth 24 writes 3 planes and 0 colours, and palette depths write 1 and 2 to the depth,
        // e.g. 16 for depth 4. Version 6 and later get one more 32-bit field.
        f.u16(depth == 24 ? 3 : 1).u32(depth == 24 ? 0 : 1u << depth).u8(grey).u32(0).u32(0).u16(1);
        if (major >= 6) f.u32(1);
        return Block(0, f.v, {});
    }

    // Entries go in blue, green, red, zero order, and the fixed part holds only the entry count.
    ByteVec Palette(const std::vector<plat::Color>& colours) const {
        Bytes entries;
        for (plat::Color c : colours)
            entries.u8(plat::BlueOf(c)).u8(plat::GreenOf(c)).u8(plat::RedOf(c)).u8(0);
        return Block(2, Bytes().u32(uint32_t(colours.size())).v, entries.v);
    }

    // bitmapType 0 = image, 1 = transparency; channelType 0 = index or grey, 1-3 = red, green, blue.
    ByteVec Channel(int bitmapType, int channelType, const ByteVec& raw) const {
        // The fixed part records both the packed and the raw length, and only the packed bytes
        // follow.
        const ByteVec packed = Pack(compression, raw);
        Bytes f;
        f.u32(uint32_t(packed.size()))
            .u32(uint32_t(raw.size()))
            .u16(unsigned(bitmapType))
            .u16(unsigned(channelType));
        return Block(5, f.v, packed);
    }

    ByteVec Layer(Rect image, Rect saved, const std::vector<ByteVec>& channels, int opacity = 255,
                  int blend = 0, int type = 1, bool visible = true) const {
        const auto rect = [](Bytes& b, Rect r) {
            b.u32(uint32_t(r.l)).u32(uint32_t(r.t)).u32(uint32_t(r.r)).u32(uint32_t(r.b));
        };
        Bytes info;
        // Version 4 and later store the name with a length prefix. Version 3 stores 'L' and then
        // 255 fill bytes.
        if (major >= 4)
            info.u16(2).u8('L').u8('1');
        else
            info.u8('L').fill(255);
        info.u8(unsigned(type));
        rect(info, image);
        rect(info, saved);
        info.u8(unsigned(opacity)).u8(unsigned(blend)).u8(visible).u8(0).u8(0);
        rect(info, {0, 0, 0, 0});
        rect(info, {0, 0, 0, 0});
        info.u8(0).u8(0).u8(0).u16(5).fill(40);
        ByteVec rest;
        // Version 4 and later put the bitmap and channel counts in an 8-byte chunk before the
        // channels. Version 3 appends them to the fixed part.
        if (major >= 4)
            rest = Cat({Bytes().u32(8).u16(1).u16(uint16_t(channels.size())).v});
        else
            info.u16(1).u16(uint16_t(channels.size()));
        for (const ByteVec& c : channels) rest = Cat({rest, c});
        return Block(4, info.v, rest);
    }

    ByteVec Bank(const std::vector<ByteVec>& layers) const {
        ByteVec all;
        for (const ByteVec& l : layers) all = Cat({all, l});
        return Block(3, {}, all, false);
    }

    ByteVec File(std::initializer_list<ByteVec> blocks) const {
        Bytes h;
        const char sig[] = "Paint Shop Pro Image File\n\x1a";
        // Copies 27 bytes: the signature text, the newline and 0x1a, without the closing zero.
        h.v.assign(sig, sig + 27);
        // Five zero bytes, then the major and minor version, bring the header to 36 bytes. The
        // first block's ~ therefore sits at byte 36.
        h.fill(5).u16(unsigned(major)).u16(0);
        ByteVec out = h.v;
        for (const ByteVec& b : blocks) out = Cat({out, b});
        return out;
    }
};

plat::Bitmap Decode(const ByteVec& file) {
    return somnex::DecodePicture("psp", file.data(), file.size(), "t.psp");
}

plat::Color Rgb(int x, int y) {
    // Each position gets its own colour: red 10 to 170, green 5 to 145, blue 100 to 172.
    return plat::MakeColor(uint8_t(40 * x + 10), uint8_t(70 * y + 5), uint8_t(x * y * 9 + 100));
}

// A 5 x 3 picture, one 24-bit layer; channel planes in red, green, blue order.
ByteVec RgbFile(const Psp& p) {
    ByteVec r, g, b;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // Runs long enough for the run-length coder to repeat bytes.
            const plat::Color c = x < 3 && y == 0 ? Rgb(0, 0) : Rgb(x, y);
            r.push_back(plat::RedOf(c)), g.push_back(plat::GreenOf(c)), b.push_back(plat::BlueOf(c));
        }
    // Each plane is 15 bytes, one per pixel, row after row.
    return p.File({p.Attributes(5, 3, 24),
                   p.Bank({p.Layer({0, 0, 5, 3}, {0, 0, 5, 3},
                                   {p.Channel(0, 1, r), p.Channel(0, 2, g), p.Channel(0, 3, b)})})});
}

void ExpectPixels(const plat::Bitmap& bmp, int w, int h, const std::function<plat::Color(int, int)>& want) {
    ASSERT_EQ(bmp.Width(), w);
    ASSERT_EQ(bmp.Height(), h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) EXPECT_EQ(bmp.Pixel(x, y), want(x, y)) << x << "," << y;
}

struct Coding {
    const char* name;
    int major;
    int compression;
};

void PrintTo(const Coding& c, std::ostream* os) {
    *os << c.name;
}

class PspCodings : public ::testing::TestWithParam<Coding> {};

TEST_P(PspCodings, RgbLayerDecodesExactly) {
    // Every coding must reproduce the source exactly, lossless compression included.
    const Psp p{GetParam().major, GetParam().compression};
    ExpectPixels(Decode(RgbFile(p)), 5, 3,
                 [](int x, int y) { return x < 3 && y == 0 ? Rgb(0, 0) : Rgb(x, y); });
}

TEST_P(PspCodings, PaletteDepthsDecodeExactly) {
    const std::vector<plat::Color> pal = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x808080,
                                          0x123456, 0x654321, 0xABCDEF, 0x0F0F0F, 0xF0F0F0, 0x00FFFF,
                                          0xFF00FF, 0xFFFF00, 0x204060, 0x604020};
    for (int depth : {1, 4, 8}) {
        const Psp p{GetParam().major, GetParam().compression};
        // Depth 8 still uses only 16 colours. Depth 1 uses 2, so index 1 through 15 folds into 0
        // or 1.
        const int colours = 1 << std::min(depth, 4);
        const auto index = [&](int x, int y) { return (x * 3 + y * 5) % colours; };
        // Sub-byte rows padded to 4 bytes for 4-bit, left tight for 1-bit: both layouts occur.
        const size_t tight = (size_t(5) * size_t(depth) + 7) / 8;
        // Worked strides: depth 1 packs 5 pixels into 1 byte, depth 4 needs 3 bytes but is padded
        // to 4, and depth 8 takes 5.
        const size_t stride = depth == 4 ? 4 : tight;
        ByteVec raw(stride * 3, 0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const int per = 8 / depth;
                // The first pixel of each byte takes the high bits. At depth 4, x = 1 shifts by 8
                // - 4 * 2 = 0 into the low nibble.
                raw[size_t(y) * stride + size_t(x / per)] |=
                    uint8_t(index(x, y) << (8 - depth * (x % per + 1)));
            }
        const ByteVec file = p.File({p.Attributes(5, 3, depth),
                                     p.Palette(std::vector<plat::Color>(pal.begin(), pal.begin() + colours)),
                                     p.Bank({p.Layer({0, 0, 5, 3}, {0, 0, 5, 3}, {p.Channel(0, 0, raw)})})});
        SCOPED_TRACE(depth);
        ExpectPixels(Decode(file), 5, 3, [&](int x, int y) { return pal[size_t(index(x, y))]; });
    }
}

INSTANTIATE_TEST_SUITE_P(Psp, PspCodings,
                         ::testing::Values(Coding{"v6_plain", 6, None}, Coding{"v6_rle", 6, Rle},
                                           Coding{"v6_lz77", 6, Lz77}, Coding{"v4_lz77", 4, Lz77},
                                           Coding{"v3_rle", 3, Rle}, Coding{"v3_plain", 3, None}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Psp, GreyWithoutPaletteScalesIndexes) {
    const Psp p{6, None};
    const ByteVec file = p.File({p.Attributes(2, 1, 8, true),
                                 p.Bank({p.Layer({0, 0, 2, 1}, {0, 0, 2, 1}, {p.Channel(0, 0, {0, 200})})})});
    // 200 is 0xC8, repeated in all three channels.
    ExpectPixels(Decode(file), 2, 1, [](int x, int) { return x ? 0xC8C8C8u : 0u; });
}

TEST(Psp, LayersComposeOverWhite) {
    const Psp p{6, Lz77};
    const plat::Color red = 0x0000FF, blue = 0xFF0000;
    const auto solid = [&](plat::Color c, int n) {
        return std::vector<ByteVec>{p.Channel(0, 1, ByteVec(size_t(n), plat::RedOf(c))),
                                    p.Channel(0, 2, ByteVec(size_t(n), plat::GreenOf(c))),
                                    p.Channel(0, 3, ByteVec(size_t(n), plat::BlueOf(c)))};
    };
    // Bottom: red over the left 3 columns. Top: blue 2 x 1 placed at (1, 1) through image and
    // saved rectangles, its right pixel transparent. Then a hidden layer, a half-opaque blue
    // layer hanging off the left edge, and an empty layer.
    std::vector<ByteVec> top = solid(blue, 2);
    // The transparency plane keeps the left blue pixel and clears the right one, so red shows
    // through at (2, 1).
    top.push_back(p.Channel(1, 0, {255, 0}));
    const ByteVec file = p.File(
        {p.Attributes(4, 3, 24),
         p.Bank({p.Layer({0, 0, 3, 3}, {0, 0, 3, 3}, solid(red, 9)), p.Layer({1, 0, 3, 2}, {0, 1, 2, 2}, top),
                 p.Layer({0, 0, 4, 3}, {0, 0, 4, 3}, solid(0x00FF00, 12), 255, 0, 1, false),
                 p.Layer({-1, 2, 1, 3}, {0, 0, 2, 1}, solid(blue, 2), 128),
                 p.Layer({0, 0, 0, 0}, {0, 0, 0, 0}, {})})});
    // Red is 255 * 127 / 255 = 127 and blue 255 * 128 / 255 = 128.
    const plat::Color half = plat::MakeColor(127, 0, 128); // blue at 128/255 over red
    ExpectPixels(Decode(file), 4, 3, [&](int x, int y) -> plat::Color {
        if (y == 1 && x == 1) return blue;
        if (y == 2 && x == 0) return half;
        return x < 3 ? red : plat::ColorWhite;
    });
}

// Each damaged file must be refused with EngineError.
TEST(Psp, MalformedFilesAreRefused) {
    const Psp p{6, Rle};
    const auto layer = [&](Rect saved, const std::vector<ByteVec>& ch) {
        return p.Bank({p.Layer({0, 0, 5, 3}, saved, ch)});
    };
    // Fifteen bytes, one per pixel of the 5 x 3 layer.
    const ByteVec plane(15, 7);
    Psp lz{6, Lz77};
    ByteVec corruptZ = lz.Channel(0, 1, plane);
    // A zlib stream ends in a 4-byte Adler-32, so this byte lies in the compressed data just
    // before it.
    corruptZ[corruptZ.size() - 6] ^= 0xFF;
    Psp jpeg{6, 3};
    struct Case {
        const char* name;
        ByteVec file;
    };
    const ByteVec good = RgbFile(p);
    ByteVec badMagic = good, badBlockLength = good, zeroChunk = good;
    // Byte 36 is the ~ of the first block's tag.
    badMagic[36] = 'X';
    // The body length sits at bytes 42 to 45, and 0xFF in its third byte makes it about 16 MiB.
    badBlockLength[44] = 0xFF; // the attributes block claims 16 MiB
    // Bytes 46 to 49 are the chunk-length prefix of the attributes block's fixed part.
    zeroChunk[46] = 0, zeroChunk[47] = 0, zeroChunk[48] = 0, zeroChunk[49] = 0;
    // The version 2 file carries a version 6 attributes block, so only the header's version makes
    // it wrong. The last cases declare more pixels than the channels hold, a non-zero blend mode
    // and layer type 3.
    const std::vector<Case> cases = {
        {"signature", ByteVec(40, 'P')},
        {"version 2", Psp{2, None}.File({Psp{}.Attributes(5, 3, 24)})},
        {"no blocks", p.File({})},
        {"no layer bank", p.File({p.Attributes(5, 3, 24)})},
        {"bad block magic", badMagic},
        {"block past the end", badBlockLength},
        {"zero chunk length", zeroChunk},
        {"huge picture", p.File({p.Attributes(100000, 100000, 24), layer({0, 0, 5, 3}, {})})},
        {"depth 16", p.File({p.Attributes(5, 3, 16), layer({0, 0, 5, 3}, {})})},
        {"jpeg channels", jpeg.File({jpeg.Attributes(5, 3, 24), layer({0, 0, 5, 3}, {})})},
        {"palette missing", p.File({p.Attributes(5, 3, 8), layer({0, 0, 5, 3}, {p.Channel(0, 0, plane)})})},
        {"huge layer, tiny data",
         p.File({p.Attributes(5, 3, 24), layer({0, 0, 60000, 2000}, {p.Channel(0, 1, plane)})})},
        {"channel shorter than layer",
         p.File({p.Attributes(5, 3, 24), layer({0, 0, 5, 3}, {p.Channel(0, 1, ByteVec(14, 7))})})},
        {"corrupt zlib",
         lz.File({lz.Attributes(5, 3, 24), lz.Bank({lz.Layer({0, 0, 5, 3}, {0, 0, 5, 3}, {corruptZ})})})},
        {"blend mode",
         p.File({p.Attributes(5, 3, 24), p.Bank({p.Layer({0, 0, 5, 3}, {0, 0, 5, 3}, {}, 255, 1)})})},
        {"vector layer",
         p.File({p.Attributes(5, 3, 24), p.Bank({p.Layer({0, 0, 5, 3}, {0, 0, 5, 3}, {}, 255, 0, 3)})})},
    };
    for (const Case& c : cases) EXPECT_THROW(Decode(c.file), somnex::EngineError) << c.name;
    // Every cut of a valid file falls inside the layer bank or before it.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW(Decode(ByteVec(good.begin(), good.begin() + long(n))), somnex::EngineError) << n;
}

// Single-byte damage anywhere: decoded or refused, never a crash (the sanitizer build watches
// the reads).
TEST(Psp, DamagedBytesDecodeOrFailCleanly) {
    for (int compression : {None, Rle, Lz77}) {
        const ByteVec good = RgbFile(Psp{6, compression});
        for (size_t i = 0; i < good.size(); ++i)
            for (uint8_t v : {uint8_t(0), uint8_t(0x7F), uint8_t(0xFF)}) {
                ByteVec bad = good;
                bad[i] = v;
                try {
                    const plat::Bitmap bmp = Decode(bad);
                    EXPECT_FALSE(bmp.Empty());
                } catch (const somnex::EngineError&) {
                }
            }
    }
}

} // namespace
