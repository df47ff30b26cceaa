// Enhanced metafiles built record by record, played at their bounds with exact pixels.
#include "engine/decoders/PictureFormats.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace fixtures;

namespace {

using ByteVec = std::vector<uint8_t>;

// Colours are 0x00BBGGRR, with red in the low byte and blue in the high byte, which is why Red is
// 0x0000FF and Blue 0xFF0000.
constexpr plat::Color White = 0xFFFFFF, Black = 0x000000, Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000,
                      Yellow = 0x00FFFF;
// Stock-object handles given to SelectObject in place of a table slot. Scenes select NullPen so
// that only the brush paints, or BlackBrush to fill without creating a brush.
constexpr uint32_t NullPen = 0x80000008, BlackBrush = 0x80000004;
// Raster operations for the blit records: SrcCopy copies the record's bitmap, and PatCopy paints
// the selected brush with no bitmap at all, as the pattern blit scene expects.
constexpr uint32_t SrcCopy = 0x00CC0020, PatCopy = 0x00F00021;

// Record types written as the first field of each record. The unknown-records scene uses 84 and
// 900, which are absent here, to check that the player steps over them by their size field.
enum : uint32_t {
    Polygon = 3,
    SetWindowExt = 9,
    SetViewportExt = 11,
    SetViewportOrg = 12,
    Eof = 14,
    SetMapMode = 17,
    SetPolyFillMode = 19,
    MoveTo = 27,
    IntersectClip = 30,
    SaveDc = 33,
    RestoreDc = 34,
    SetWorldTransform = 35,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrush = 39,
    DeleteObject = 40,
    Ellipse = 42,
    Rectangle = 43,
    LineTo = 54,
    BeginPath = 59,
    EndPath = 60,
    CloseFigure = 61,
    FillPath = 62,
    BitBlt = 76,
    StretchDiBits = 81,
    PolyBezier16 = 85,
    Polygon16 = 86,
    PolyPolygon16 = 91,
};

// Returns the IEEE bit pattern of a float so that XFORM fields can go through rec's integer
// parameters: FloatBits(1) is 0x3F800000 and FloatBits(2) is 0x40000000.
uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// The reference device is 1024 x 768 pixels on 320 x 240 mm: 3.2 pixels per millimetre.
struct Emf {
    // The whole file so far: the 88-byte header, then the records as rec and raw append them.
    Bytes b;
    // Records written so far, starting at 1 because the header is itself a record; Done stores the
    // count at header offset 52.
    uint32_t count = 1;

    // Writes the header. Bounds are inclusive device pixels, so the default 0..9 x 0..7 plays as a
    // 10 x 8 picture, and the handles field sizes the object table that the out-of-range scene's
    // slots 500 and 99999 fall outside.
    explicit Emf(int l = 0, int t = 0, int r = 9, int btm = 7, int handles = 8) {
        b.u32(1).u32(88).u32(uint32_t(l)).u32(uint32_t(t)).u32(uint32_t(r)).u32(uint32_t(btm));
        // One device pixel is 1/3.2 mm, or 31.25 hundredths of a millimetre, so r * 3125 / 100
        // turns bounds into frame units: the default r = 9 gives 281 and btm = 7 gives 218. The
        // frame always starts at 0, 0.
        b.u32(0).u32(0).u32(uint32_t(r * 3125 / 100)).u32(uint32_t(btm * 3125 / 100)); // frame, 0.01 mm
        // Signature and version, then the total byte count and record count, both left at 0 for
        // Done to patch at offsets 48 and 52, then the handle count and a reserved word.
        b.u32(0x464D4520).u32(0x10000).u32(0).u32(0).u16(unsigned(handles)).u16(0);
        // No description and no palette, then the reference device: 1024 x 768 pixels on 320 x 240
        // mm.
        b.u32(0).u32(0).u32(0).u32(1024).u32(768).u32(320).u32(240);
    }
    // Appends a record whose parameters are 32-bit words. Its size is 8 for the type and size
    // fields plus 4 per parameter, so a Rectangle with four values is 24 bytes. Parameters are
    // int64_t so that both negatives such as -1 and handles such as 0x80000008 fit, and each is
    // cut to its low 32 bits.
    Emf& rec(uint32_t type, std::initializer_list<int64_t> params) {
        b.u32(type).u32(uint32_t(8 + 4 * params.size()));
        for (int64_t p : params) b.u32(uint32_t(p));
        ++count;
        return *this;
    }
    // Appends a record with prebuilt parameter bytes. The size is 8 plus their length with no
    // padding, so the record stays 4-byte aligned only when the bytes are.
    Emf& raw(uint32_t type, const ByteVec& params) {
        b.u32(type).u32(uint32_t(8 + params.size()));
        b.v.insert(b.v.end(), params.begin(), params.end());
        ++count;
        return *this;
    }
    // Creates a brush of colour c in object slot index and selects it, so the fills that follow
    // use c.
    Emf& brush(uint32_t index, plat::Color c) {
        return rec(CreateBrush, {index, 0, c, 0}).rec(SelectObject, {index});
    }
    // Appends the EOF record, which has no palette entries and whose last field repeats its own
    // 20-byte size. It then patches the file size and record count into a copy of the bytes.
    ByteVec Done() {
        rec(Eof, {0, 16, 20});
        ByteVec v = b.v;
        // Writes x little-endian over four existing bytes of v.
        const auto put = [&](size_t at, uint32_t x) {
            for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(x >> (8 * i));
        };
        put(48, uint32_t(v.size()));
        put(52, count);
        return v;
    }
};

// Decodes the bytes with the EMF decoder; the tests expect the bitmap's size to follow the header
// bounds.
plat::Bitmap Play(const ByteVec& file) {
    return somnex::DecodePicture("emf", file.data(), file.size(), "t.emf");
}

using Want = std::function<plat::Color(int, int)>;

// Expected colour for a half-open rectangle: Box(2, 1, 6, 4, Red) gives Red at (5, 3) but out at
// (6, 3) and at (5, 4). Boxes can nest through out, as the even-odd scene does.
Want Box(int l, int t, int r, int b, plat::Color in, plat::Color out = White) {
    return [=](int x, int y) { return x >= l && x < r && y >= t && y < b ? in : out; };
}

// The size is asserted before the pixel loop so that Pixel is never read past the bitmap; each
// mismatch reports its x,y.
void ExpectPixels(const plat::Bitmap& bmp, int w, int h, const Want& want) {
    ASSERT_EQ(bmp.Width(), w);
    ASSERT_EQ(bmp.Height(), h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) EXPECT_EQ(bmp.Pixel(x, y), want(x, y)) << x << "," << y;
}

// 16-bit points for POLYGON16 and the like: bounds, count, points.
ByteVec Points16(std::initializer_list<std::pair<int, int>> pts) {
    // The 16-byte bounds field is left zero, so four points give 16 + 4 + 16 = 36 bytes, which
    // makes a 44-byte record.
    Bytes p;
    p.fill(16).u32(uint32_t(pts.size()));
    // Coordinates are masked to their low 16 bits, so a negative value is stored in two's
    // complement.
    for (auto [x, y] : pts) p.u16(unsigned(x) & 0xFFFF).u16(unsigned(y) & 0xFFFF);
    return p.v;
}

// A bottom-up DIB (top-down when `topDown`) of BGR rows padded to 4 bytes, or of palette indexes.
struct Dib {
    // info is the 40-byte BITMAPINFOHEADER followed by the palette; bits holds the pixel rows,
    // each padded to its stride.
    ByteVec info, bits;
};

Dib MakeDib(int w, int h, int bitCount, const std::vector<std::vector<uint32_t>>& rowsTopFirst,
            const std::vector<plat::Color>& palette = {}, bool topDown = false) {
    Dib d;
    Bytes i;
    // A negative height marks the rows as top-down; then come planes 1, no compression and an
    // image size of 0.
    i.u32(40).u32(uint32_t(w)).u32(uint32_t(topDown ? -h : h)).u16(1).u16(unsigned(bitCount)).u32(0).u32(0);
    // The resolution fields are zero and the colours-used field is the palette size, so a 24-bit
    // DIB carries no palette.
    i.u32(0).u32(0).u32(uint32_t(palette.size())).u32(0);
    // Palette entries are stored blue, green, red, then a zero byte.
    for (plat::Color c : palette) i.u8(plat::BlueOf(c)).u8(plat::GreenOf(c)).u8(plat::RedOf(c)).u8(0);
    d.info = i.v;
    // Row length in bytes, rounded up to a multiple of 4. Two 24-bit pixels take 48 bits, so (48 +
    // 31) / 32 * 4 = 8 bytes; three 8-bit pixels take 4.
    const size_t stride = (size_t(w) * size_t(bitCount) + 31) / 32 * 4;
    for (int r = 0; r < h; ++r) {
        // Rows are taken in file order. A bottom-up DIB stores the caller's last row first, so r =
        // 0 reads row h - 1.
        const auto& row = rowsTopFirst[size_t(topDown ? r : h - 1 - r)];
        Bytes line;
        for (uint32_t px : row) {
            // At 8 bits each value is a palette index; otherwise it is a colour written as blue,
            // green, red.
            if (bitCount == 8)
                line.u8(px);
            else
                line.u8(plat::BlueOf(px)).u8(plat::GreenOf(px)).u8(plat::RedOf(px));
        }
        // Zero padding up to the stride: a two-pixel 24-bit row has 6 bytes and gets 2 more.
        line.fill(stride - line.v.size());
        d.bits.insert(d.bits.end(), line.v.begin(), line.v.end());
    }
    return d;
}

// Builds STRETCHDIBITS parameters: destination x, y, source origin 0, 0 and source size w x h,
// then the bitmap info and bits. Offsets count from the record start, so the 8-byte record header,
// the 16-byte bounds and 14 words put the info at 80, with the bits right after it.
ByteVec StretchDib(int x, int y, int cx, int cy, const Dib& d, int w, int h) {
    Bytes p;
    p.fill(16).u32(uint32_t(x)).u32(uint32_t(y)).u32(0).u32(0).u32(uint32_t(w)).u32(uint32_t(h));
    p.u32(80).u32(uint32_t(d.info.size())).u32(uint32_t(80 + d.info.size())).u32(uint32_t(d.bits.size()));
    // Usage 0 and SrcCopy, then the destination size. A 2 x 2 source drawn into 4 x 4 doubles each
    // pixel.
    p.u32(0).u32(SrcCopy).u32(uint32_t(cx)).u32(uint32_t(cy));
    p.v.insert(p.v.end(), d.info.begin(), d.info.end());
    p.v.insert(p.v.end(), d.bits.begin(), d.bits.end());
    return p.v;
}

// Builds BITBLT parameters: the destination rectangle and raster operation, source origin 0, 0, a
// source transform, background colour and usage, then the bitmap offsets. The fixed part ends at
// record offset 100, where the info goes. With a null d both sizes are 0 and no bitmap follows, as
// a PatCopy needs.
ByteVec Blt(int x, int y, int cx, int cy, uint32_t rop, const Dib* d) {
    Bytes p;
    p.fill(16).u32(uint32_t(x)).u32(uint32_t(y)).u32(uint32_t(cx)).u32(uint32_t(cy)).u32(rop).u32(0).u32(0);
    // The six floats 1, 0, 0, 1, 0, 0 are the identity transform; the two words after them are
    // background colour 0 and usage 0.
    p.u32(FloatBits(1)).u32(0).u32(0).u32(FloatBits(1)).u32(0).u32(0).u32(0).u32(0);
    const uint32_t info = d ? uint32_t(d->info.size()) : 0, bits = d ? uint32_t(d->bits.size()) : 0;
    p.u32(100).u32(info).u32(100 + info).u32(bits);
    if (d) {
        p.v.insert(p.v.end(), d->info.begin(), d->info.end());
        p.v.insert(p.v.end(), d->bits.begin(), d->bits.end());
    }
    return p.v;
}

// One parameterised case. records appends drawing records to a fresh Emf, want gives each pixel's
// colour, and bounds are the inclusive header bounds, 10 x 8 pixels by default.
struct Scene {
    const char* name;
    std::function<void(Emf&)> records;
    Want want;
    int bounds[4] = {0, 0, 9, 7};
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const Scene& s, std::ostream* os) {
    *os << s.name;
}

// The rectangle [2, 6) x [1, 4) in red, drawn by records that should all agree on it.
const Want RedBox = Box(2, 1, 6, 4, Red);

// Each scene starts from a new Emf and the default drawing state, changed only by the records it
// writes.
const Scene Scenes[] = {
    {"rectangle",
     [](Emf& e) {
         // The null pen leaves only the brush. The expected RedBox shows that the rectangle's
         // right and bottom edges, 6 and 4, stay unpainted.
         e.brush(1, Red).rec(SelectObject, {NullPen}).rec(Rectangle, {2, 1, 6, 4});
     },
     RedBox},
    {"polygon",
     [](Emf& e) {
         // The same four corners drawn as a POLYGON16 must give the same pixels, so polygons also
         // leave out the right and bottom edges.
         e.brush(1, Red)
             .rec(SelectObject, {NullPen})
             .raw(Polygon16, Points16({{2, 1}, {6, 1}, {6, 4}, {2, 4}}));
     },
     RedBox},
    {"polygon32",
     [](Emf& e) {
         // A 32-bit POLYGON: four zero bounds words, a count of 4, then x, y pairs.
         e.brush(1, Red).rec(SelectObject, {NullPen}).rec(Polygon, {0, 0, 0, 0, 4, 2, 1, 6, 1, 6, 4, 2, 4});
     },
     RedBox},
    {"path",
     [](Emf& e) {
         // The path is filled without a stroke; FillPath's parameters are its bounds.
         e.brush(1, Red)
             .rec(SelectObject, {NullPen})
             .rec(BeginPath, {})
             .rec(MoveTo, {2, 1})
             .rec(LineTo, {6, 1});
         e.rec(LineTo, {6, 4})
             .rec(LineTo, {2, 4})
             .rec(CloseFigure, {})
             .rec(EndPath, {})
             .rec(FillPath, {0, 0, 9, 7});
     },
     RedBox},
    {"outline",
     [](Emf& e) {
         // CreatePen takes slot 2, style 0, width 1 and colour Blue. The 1-pixel outline falls
         // inside the 2..7 x 1..5 rectangle, on columns 2 and 6 and rows 1 and 4, which leaves a 3
         // x 2 red interior.
         e.brush(1, Red)
             .rec(CreatePen, {2, 0, 1, 0, Blue})
             .rec(SelectObject, {2})
             .rec(Rectangle, {2, 1, 7, 5});
     },
     [](int x, int y) -> plat::Color {
         if (x < 2 || x >= 7 || y < 1 || y >= 5) return White;
         return x == 2 || x == 6 || y == 1 || y == 4 ? Blue : Red;
     }},
    {"line",
     [](Emf& e) {
         // No pen is selected, so the default pen draws in black. The line covers x 1 to 7 at y 2
         // and leaves out its end point (8, 2).
         e.rec(MoveTo, {1, 2}).rec(LineTo, {8, 2});
     },
     Box(1, 2, 8, 3, Black)},
    {"bezier",
     [](Emf& e) {
         // Control points on one horizontal line make the curve the same segment as in the line
         // scene.
         e.raw(PolyBezier16, Points16({{1, 2}, {3, 2}, {5, 2}, {8, 2}}));
     },
     Box(1, 2, 8, 3, Black)},
    {"even-odd hole",
     [](Emf& e) {
         // POLYPOLYGON16 parameters: zero bounds, 2 polygons, 8 points, counts 4 and 4, then an
         // outer ring (1,1)-(9,7) and an inner ring (3,3)-(7,5) wound the same way. Under the
         // default fill mode the inner ring becomes a white hole.
         Bytes p;
         p.fill(16).u32(2).u32(8).u32(4).u32(4);
         for (int v : {1, 1, 9, 1, 9, 7, 1, 7, 3, 3, 7, 3, 7, 5, 3, 5}) p.u16(unsigned(v));
         e.brush(1, Red).rec(SelectObject, {NullPen}).raw(PolyPolygon16, p.v);
     },
     [](int x, int y) { return Box(3, 3, 7, 5, White, Box(1, 1, 9, 7, Red)(x, y))(x, y); }},
    {"winding fills the hole",
     [](Emf& e) {
         Bytes p;
         p.fill(16).u32(2).u32(8).u32(4).u32(4);
         for (int v : {1, 1, 9, 1, 9, 7, 1, 7, 3, 3, 7, 3, 7, 5, 3, 5}) p.u16(unsigned(v));
         // Fill mode 2 fills the hole. Both rings wind the same way, so the winding count inside
         // the inner ring is 2, which even-odd treats as outside and winding treats as inside.
         e.brush(1, Red).rec(SelectObject, {NullPen}).rec(SetPolyFillMode, {2}).raw(PolyPolygon16, p.v);
     },
     Box(1, 1, 9, 7, Red)},
    {"anisotropic",
     [](Emf& e) {
         // Mode 8 maps the 100 x 100 window onto a 10 x 8 viewport, scaling x by 0.1 and y by
         // 0.08, so the rectangle 20, 25, 60, 75 lands on 2, 2, 6, 6.
         e.rec(SetMapMode, {8}).rec(SetWindowExt, {100, 100}).rec(SetViewportExt, {10, 8});
         e.brush(1, Red).rec(SelectObject, {NullPen}).rec(Rectangle, {20, 25, 60, 75});
     },
     Box(2, 2, 6, 6, Red)},
    {"isotropic takes the smaller scale",
     [](Emf& e) {
         // Mode 7 uses one scale for both axes, the smaller of 10/100 and 20/100. A scale of 0.1
         // maps 20, 10, 60, 50 to 2, 1, 6, 5.
         e.rec(SetMapMode, {7}).rec(SetWindowExt, {100, 100}).rec(SetViewportExt, {10, 20});
         e.brush(1, Red).rec(SelectObject, {NullPen}).rec(Rectangle, {20, 10, 60, 50});
     },
     Box(2, 1, 6, 5, Red)},
    {"extents ignored in text mode",
     [](Emf& e) {
         // Without SetMapMode the extents have no effect, so the rectangle keeps its own
         // coordinates.
         e.rec(SetWindowExt, {100, 100}).rec(SetViewportExt, {10, 20});
         e.brush(1, Red).rec(SelectObject, {NullPen}).rec(Rectangle, {2, 1, 6, 4});
     },
     RedBox},
    {"metric mode, y up", // 0.1 mm units at 3.2 pixels per mm
     [](Emf& e) {
         // Mode 2 counts in 0.1 mm with y growing upwards. 25 units are 2.5 mm, which is 8 pixels
         // at 3.2 per mm, and y = -25 lands 8 pixels below the top.
         e.rec(SetMapMode, {2}).brush(1, Red).rec(SelectObject, {NullPen}).rec(Rectangle, {0, 0, 25, -25});
     },
     Box(0, 0, 8, 8, Red)},
    {"viewport origin",
     [](Emf& e) {
         // The viewport origin moves logical 0, 0 to pixel 3, 2, so the 2 x 2 rectangle fills 3..5
         // x 2..4.
         e.rec(SetViewportOrg, {3, 2})
             .brush(1, Red)
             .rec(SelectObject, {NullPen})
             .rec(Rectangle, {0, 0, 2, 2});
     },
     Box(3, 2, 5, 4, Red)},
    {"world transform",
     [](Emf& e) {
         // Scale 2 on both axes plus a shift of 1, 1 gives x' = 2x + 1, so the corners 0 and 2 go
         // to 1 and 5.
         e.rec(SetWorldTransform,
               {FloatBits(2), FloatBits(0), FloatBits(0), FloatBits(2), FloatBits(1), FloatBits(1)});
         e.brush(1, Red).rec(SelectObject, {NullPen}).rec(Rectangle, {0, 0, 2, 2});
     },
     Box(1, 1, 5, 5, Red)},
    {"restored state",
     [](Emf& e) {
         // SaveDc keeps the red brush and the zero origin; the changes made after it must not
         // survive the restore.
         e.brush(1, Red).rec(SaveDc, {}).rec(SelectObject, {BlackBrush}).rec(SetViewportOrg, {3, 3});
         // RestoreDc -1 returns to the latest save, so the rectangle is red and unshifted.
         e.rec(RestoreDc, {-1}).rec(SelectObject, {NullPen}).rec(Rectangle, {2, 1, 6, 4});
     },
     RedBox},
    {"stock brush",
     [](Emf& e) {
         // The stock black brush is selected without any CreateBrush.
         e.rec(SelectObject, {BlackBrush}).rec(SelectObject, {NullPen}).rec(Rectangle, {2, 1, 6, 4});
     },
     Box(2, 1, 6, 4, Black)},
    {"deleted object stays selected",
     [](Emf& e) {
         // Deleting the slot of the selected brush must leave the current brush red.
         e.brush(1, Red).rec(DeleteObject, {1}).rec(SelectObject, {NullPen}).rec(Rectangle, {2, 1, 6, 4});
     },
     RedBox},
    {"object index out of range is ignored",
     [](Emf& e) {
         // With the default 8 handles, slots 500 and 99999 are out of range, so the create, select
         // and delete there change nothing.
         e.brush(1, Red)
             .rec(CreateBrush, {500, 0, Blue, 0})
             .rec(SelectObject, {500})
             .rec(DeleteObject, {99999});
         // Slot 0 is treated as out of range too: the expected pixels stay red, not blue.
         e.rec(CreateBrush, {0, 0, Blue, 0}).rec(SelectObject, {0});
         e.rec(SelectObject, {NullPen}).rec(Rectangle, {2, 1, 6, 4});
     },
     RedBox},
    {"clip rectangle",
     [](Emf& e) {
         // The clip rectangle's right edge of 4 is exclusive, which cuts the red box down to
         // columns 2 and 3.
         e.rec(IntersectClip, {0, 0, 4, 8})
             .brush(1, Red)
             .rec(SelectObject, {NullPen})
             .rec(Rectangle, {2, 1, 6, 4});
     },
     Box(2, 1, 4, 4, Red)},
    {"unknown records skipped",
     [](Emf& e) {
         // Type 900 with three words and type 84 with none are stepped over by their size fields
         // before the real drawing starts.
         e.rec(900, {1, 2, 3})
             .rec(84, {})
             .brush(1, Red)
             .rec(SelectObject, {NullPen})
             .rec(Rectangle, {2, 1, 6, 4});
     },
     RedBox},
    {"bounds origin",
     [](Emf& e) {
         // Header bounds of 100..109 x 50..57 make logical 100, 50 the picture's top-left pixel,
         // so this rectangle lands where RedBox expects it.
         e.brush(1, Red).rec(SelectObject, {NullPen}).rec(Rectangle, {102, 51, 106, 54});
     },
     RedBox,
     {100, 50, 109, 57}},
    {"stretched bottom-up DIB",
     [](Emf& e) {
         // Rows are given top first, and the bottom-up DIB must still show red and yellow on top.
         const Dib d = MakeDib(2, 2, 24, {{Red, Yellow}, {Green, Blue}});
         // The 2 x 2 source is stretched to 4 x 4 at 1, 1, so each source pixel becomes a 2 x 2
         // block.
         e.raw(StretchDiBits, StretchDib(1, 1, 4, 4, d, 2, 2));
     },
     [](int x, int y) -> plat::Color {
         if (x < 1 || x >= 5 || y < 1 || y >= 5) return White;
         return y < 3 ? (x < 3 ? Red : Yellow) : (x < 3 ? Green : Blue);
     }},
    {"palette DIB blitted",
     [](Emf& e) {
         // A top-down 3 x 2 DIB of palette indexes into red, green and blue.
         const Dib d = MakeDib(3, 2, 8, {{0, 1, 2}, {2, 1, 0}}, {Red, Green, Blue}, true);
         // Blitted unscaled at 5, 5, covering 5..8 x 5..7.
         e.raw(BitBlt, Blt(5, 5, 3, 2, SrcCopy, &d));
     },
     [](int x, int y) -> plat::Color {
         static const plat::Color c[2][3] = {{Red, Green, Blue}, {Blue, Green, Red}};
         return x >= 5 && x < 8 && y >= 5 && y < 7 ? c[y - 5][x - 5] : White;
     }},
    {"pattern blit", [](Emf& e) { e.brush(1, Red).raw(BitBlt, Blt(2, 1, 4, 3, PatCopy, nullptr)); }, RedBox},
};

class EmfScenes : public ::testing::TestWithParam<Scene> {};

TEST_P(EmfScenes, PlayToExactPixels) {
    const Scene& s = GetParam();
    // Only the bounds vary per scene; the handle count stays at 8.
    Emf e(s.bounds[0], s.bounds[1], s.bounds[2], s.bounds[3]);
    s.records(e);
    // Bounds are inclusive, so the default 0..9 gives a width of 10.
    ExpectPixels(Play(e.Done()), s.bounds[2] - s.bounds[0] + 1, s.bounds[3] - s.bounds[1] + 1, s.want);
}

// Test names may hold only letters, digits and underscores, so every other character in a scene
// name becomes '_': "even-odd hole" becomes "even_odd_hole".
INSTANTIATE_TEST_SUITE_P(Emf, EmfScenes, ::testing::ValuesIn(Scenes), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

// A file with one of each kind of record, for damage tests.
ByteVec Everything() {
    // All scenes share one Emf, so state such as map mode, transform and clip carries over from
    // one scene to the next. Only the fact that the file plays is checked, not its pixels.
    Emf e;
    for (const Scene& s : Scenes) s.records(e);
    return e.Done();
}

// Aliased ellipses differ by a pixel along the edge between rasterisers; inside and outside are fixed.
TEST(Emf, EllipseFillsItsRectangleInscribed) {
    Emf e;
    // An ellipse inscribed in the whole 10 x 8 picture, with centre 5, 4 and radii 5 and 4.
    e.brush(1, Red).rec(SelectObject, {NullPen}).rec(Ellipse, {0, 0, 10, 8});
    const plat::Bitmap bmp = Play(e.Done());
    int red = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            // Squared normalised distance of the pixel centre from the ellipse centre. Pixel 0, 0
            // gives 0.81 + 0.766 = 1.58, which is outside; pixel 4, 3 gives 0.01 + 0.016, which is
            // inside.
            const double dx = (x + 0.5 - 5) / 5, dy = (y + 0.5 - 4) / 4, d = dx * dx + dy * dy;
            // Only pixels well inside (below 0.6) or well outside (above 1.2) are checked; the
            // band near 1 may go either way.
            if (d < 0.6) {
                EXPECT_EQ(bmp.Pixel(x, y), Red) << x << "," << y;
            } else if (d > 1.2) {
                EXPECT_EQ(bmp.Pixel(x, y), White) << x << "," << y;
            }
            red += bmp.Pixel(x, y) == Red;
        }
    // The area pi * 5 * 4 is about 62.8 pixels, and up to 8 more or fewer red pixels are accepted.
    EXPECT_NEAR(red, 3.14159 * 5 * 4, 8);
}

TEST(Emf, EmptyBoundsFallBackToTheFrame) {
    // A right and bottom below the left and top make the bounds empty; the frame this computes is
    // overwritten just below.
    Emf e(0, 0, -1, -1);
    // Frame 0..3125 x 0..2500 (0.01 mm) at 3.2 pixels per mm: 100 x 80.
    for (int i = 0; i < 4; ++i)
        e.b.v[32 + size_t(i)] = uint8_t(3125 >> (8 * i)), e.b.v[36 + size_t(i)] = uint8_t(2500 >> (8 * i));
    const plat::Bitmap bmp = Play(e.Done());
    // The frame's 100 x 80 pixels give 101 x 81, one more in each direction, just as with
    // inclusive bounds.
    EXPECT_EQ(bmp.Width(), 101);
    EXPECT_EQ(bmp.Height(), 81);
}

TEST(Emf, MalformedFilesAreRefused) {
    // Appends one record with any size field and any parameters after a fresh header, with no EOF
    // and with the header's byte and record counts left at 0.
    const auto withRecord = [](uint32_t type, uint32_t size, const ByteVec& params) {
        Emf e;
        e.b.u32(type).u32(size);
        e.b.v.insert(e.b.v.end(), params.begin(), params.end());
        return e.b.v;
    };
    ByteVec notEmf = Emf().Done();
    // Offset 40 is the first byte of the header signature.
    notEmf[40] = 'X';
    ByteVec shortHeader = Emf().Done();
    // The header's own size field drops from 88 to 40.
    shortHeader[4] = 40;
    ByteVec polyCount = Emf().raw(Polygon16, Points16({{1, 1}, {2, 2}, {3, 1}})).Done();
    // The POLYGON16 record starts at 88. Past its 8-byte header and 16-byte bounds lies the point
    // count, which these two bytes turn from 3 into 0x7F0000FF: over two billion points in a
    // 40-byte record.
    polyCount[88 + 8 + 16] = 0xFF, polyCount[88 + 8 + 19] = 0x7F;
    // Two hundred fills of a 4096 x 4096 picture exceed the work budget.
    Emf busy(0, 0, 4095, 4095);
    busy.brush(1, Red);
    // Each rectangle covers 4096 x 4096 = 16,777,216 pixels, so 200 of them come to about 3.36
    // billion.
    for (int i = 0; i < 200; ++i) busy.rec(Rectangle, {0, 0, 4096, 4096});
    // Record sizes 0 and 4 are below the 8-byte record header, 26 is not a multiple of 4, 4000
    // runs past the file, and 16 is less than a Rectangle's 24. The bounds 100000 and 9999 ask for
    // pictures of 100001 and 10000 pixels a side.
    const std::pair<const char*, ByteVec> cases[] = {
        {"empty", {}},
        {"not a metafile", notEmf},
        {"header size", shortHeader},
        {"record size 0", withRecord(Rectangle, 0, ByteVec(16))},
        {"record size 4", withRecord(Rectangle, 4, ByteVec(16))},
        {"record size unaligned", withRecord(Rectangle, 26, ByteVec(18))},
        {"record past the end", withRecord(Rectangle, 4000, ByteVec(16))},
        {"record shorter than its fields", withRecord(Rectangle, 16, ByteVec(8))},
        {"huge bounds", Emf(0, 0, 100000, 100000).Done()},
        {"bounds above the metafile limit", Emf(0, 0, 9999, 9999).Done()},
        {"point count past the record", polyCount},
        {"too much work", busy.Done()},
    };
    // Each file must throw EngineError, and the case name is printed when one does not.
    for (const auto& [name, file] : cases) EXPECT_THROW(Play(file), somnex::EngineError) << name;
}

TEST(Emf, BitmapsWithBadOffsetsAreSkipped) {
    // An all-red 2 x 2 DIB stretched over the whole 10 x 8 picture.
    const Dib d = MakeDib(2, 2, 24, {{Red, Red}, {Red, Red}});
    ByteVec params = StretchDib(0, 0, 10, 8, d, 2, 2);
    // Parameter offset 44 holds cbBmiSrc; setting its second byte adds 0xFF00, which turns 40 into
    // 65,320.
    params[44 + 1] = 0xFF; // cbBmiSrc reaching past the record
    Emf e;
    e.raw(StretchDiBits, params);
    // All white: the bad bitmap record is skipped and the rest of the file still plays.
    ExpectPixels(Play(e.Done()), 10, 8, [](int, int) { return White; });
}

// Single-byte damage anywhere in a file of every record kind, and every cut of it: played or
// refused, never a crash or a read outside the file (the sanitizer build watches).
TEST(Emf, DamagedBytesPlayOrFailCleanly) {
    // A file holding every scene's records must itself play before its damaged copies mean
    // anything.
    const ByteVec good = Everything();
    ASSERT_NO_THROW(Play(good));
    // Each byte gets three replacements: 0 zeroes a size or count, while 0x7F and 0xFF push it
    // large or negative.
    for (size_t i = 0; i < good.size(); ++i) {
        for (uint8_t v : {uint8_t(0), uint8_t(0x7F), uint8_t(0xFF)}) {
            ByteVec bad = good;
            // Only EngineError is caught, so any other exception escapes and fails the test.
            bad[i] = v;
            try {
                Play(bad);
            } catch (const somnex::EngineError&) {
            }
        }
        try {
            // Every prefix shorter than the file, from zero bytes up, is also played.
            Play(ByteVec(good.begin(), good.begin() + long(i)));
        } catch (const somnex::EngineError&) {
        }
    }
}

} // namespace
