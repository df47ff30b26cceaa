/*
 * Draws on Bitmap targets through Canvas and checks the result pixel by pixel. Numbered gives each
 * pixel a distinct value x + 16y so a copy's origin can be read back, Row prints a row as those
 * numbers, and Mask shows one colour as '#' and '.' text so shapes compare as strings. Tests cover
 * exclusive and clipped rectangles, pen and brush roles, curves and polygon fill rules,
 * nearest-neighbour copies with mirroring, transparent drawing and clip regions.
 */
#include "platform/raster/Canvas.h"

#include <gtest/gtest.h>

#include <string>

using namespace plat;

namespace {

// Colours keep red in the low byte, so R is 0x0000FF and B is 0xFF0000.
constexpr Color R = 0x0000FF, G = 0x00FF00, B = 0xFF0000, W = 0xFFFFFF, K = 0x000000;

// A bitmap whose pixel (x, y) holds the colour x + 16 * y, so copies can be traced.
Bitmap Numbered(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color(x + 16 * y));
    return b;
}

std::string Row(const Bitmap& b, int y) {
    std::string s;
    for (int x = 0; x < b.Width(); ++x) s += std::to_string(b.Pixel(x, y)) + (x + 1 < b.Width() ? " " : "");
    return s;
}

// One character per pixel: '#' for `ink`, '.' otherwise.
std::string Mask(const Bitmap& b, Color ink) {
    std::string s;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) s += b.Pixel(x, y) == ink ? '#' : '.';
        s += '\n';
    }
    return s;
}

} // namespace

TEST(Canvas, FillRectIsExclusiveAndClipped) {
    Bitmap b(4, 3);
    Canvas c(b);
    // Right and bottom are exclusive: columns 1 and 2 are painted, and rows from 3 on are clipped
    // away.
    c.FillRect({1, 1, 3, 9}, R);
    c.FillRect({-5, -5, 1, 1}, G);
    EXPECT_EQ(Mask(b, R), "....\n.##.\n.##.\n");
    EXPECT_EQ(b.Pixel(0, 0), G);
    c.Brush().Style = BrushStyle::Clear;
    // With a clear brush and no colour given, nothing is filled, so the pixel stays black.
    c.FillRect({0, 0, 4, 3});
    EXPECT_EQ(b.Pixel(3, 2), K);
}

TEST(Canvas, RectangleOutlineLiesInsideWithPenWidth) {
    Bitmap b(5, 5);
    Canvas c(b);
    c.SetPen({R, 1, PenStyle::Solid});
    c.SetBrush({G, BrushStyle::Solid});
    c.Rectangle({0, 0, 5, 4});
    // The one-pixel pen runs along the inside edge, and row 4 lies past the exclusive bottom.
    EXPECT_EQ(Mask(b, R), "#####\n#...#\n#...#\n#####\n.....\n");
    EXPECT_EQ(Mask(b, G), ".....\n.###.\n.###.\n.....\n.....\n");
    c.SetPen({B, 1, PenStyle::Clear});
    c.Rectangle({0, 0, 2, 2});
    EXPECT_EQ(b.Pixel(1, 1), G);
    // With a clear pen the brush fills the whole rectangle, border pixel (0, 0) included.
    EXPECT_EQ(b.Pixel(0, 0), G);
}

TEST(Canvas, EllipseAndRoundRectCutTheirCorners) {
    Bitmap b(8, 8);
    Canvas c(b);
    c.SetPen({R, 1, PenStyle::Clear});
    c.SetBrush({W, BrushStyle::Solid});
    c.Ellipse({0, 0, 8, 8});
    EXPECT_EQ(Mask(b, W), "..####..\n.######.\n########\n########\n########\n########\n.######.\n..####..\n");
    b.Fill(K);
    c.RoundRect({0, 0, 8, 6}, 4, 4);
    EXPECT_EQ(Mask(b, W), ".######.\n########\n########\n########\n########\n.######.\n........\n........\n");
}

TEST(Canvas, PolygonFillRules) {
    // A pentagram: its inner pentagon is inside by the non-zero rule only.
    const std::vector<Point> star = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    // Even-odd leaves the centre pentagon black; non-zero fills it, since its winding number is 2.
    for (auto [rule, centre] : {std::pair{FillRule::EvenOdd, K}, std::pair{FillRule::NonZero, W}}) {
        Bitmap b(21, 21);
        Canvas c(b);
        c.SetPen({R, 1, PenStyle::Clear});
        c.SetBrush({W, BrushStyle::Solid});
        c.Polygon(star, rule);
        EXPECT_EQ(b.Pixel(10, 10), centre);
        EXPECT_EQ(b.Pixel(10, 2), W);
        EXPECT_EQ(b.Pixel(0, 20), K);
        EXPECT_EQ(Mask(b, R).find('#'), std::string::npos) << "a clear pen draws no outline";
    }
}

struct CopyCase {
    const char* name;
    Rect to;
    Rect from;
    std::vector<std::string> rows; // expected rows of a 4 x 2 destination
};

// GoogleTest prints a case by this name in failure messages instead of dumping its bytes.
void PrintTo(const CopyCase& k, std::ostream* os) {
    *os << k.name;
}

class CanvasCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CanvasCopy, NearestNeighbourWithMirrors) {
    const CopyCase& k = GetParam();
    const Bitmap src = Numbered(4, 2);
    Bitmap dst(4, 2);
    // 99 marks every pixel the copy must leave alone.
    dst.Fill(99);
    Canvas c(dst);
    c.CopyRect(k.to, src, k.from);
    for (int y = 0; y < 2; ++y) EXPECT_EQ(Row(dst, y), k.rows[size_t(y)]) << k.name << " row " << y;
}

// Each destination pixel samples the source at its centre: halving, pixel 0 maps to source (0.5·2,
// 0.5·2) = (1, 1), value 17. Left past Right or Top past Bottom mirrors that axis, and source
// pixels beyond the bitmap or an empty source leave 99 in place.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasCopy,
    ::testing::Values(
        CopyCase{"same size", {0, 0, 4, 2}, {0, 0, 4, 2}, {"0 1 2 3", "16 17 18 19"}},
        CopyCase{"shifted and clipped", {2, 1, 6, 3}, {0, 0, 4, 2}, {"99 99 99 99", "99 99 0 1"}},
        CopyCase{"doubled", {0, 0, 4, 2}, {1, 0, 3, 1}, {"1 1 2 2", "1 1 2 2"}},
        CopyCase{"halved", {0, 0, 2, 1}, {0, 0, 4, 2}, {"17 19 99 99", "99 99 99 99"}},
        CopyCase{"mirror left-right", {3, 0, -1, 2}, {0, 0, 4, 2}, {"3 2 1 0", "19 18 17 16"}},
        CopyCase{"rotate 180", {3, 1, -1, -1}, {0, 0, 4, 2}, {"19 18 17 16", "3 2 1 0"}},
        CopyCase{"flip top-bottom", {0, 1, 4, -1}, {0, 0, 4, 2}, {"16 17 18 19", "0 1 2 3"}},
        CopyCase{"source beyond the edge", {0, 0, 4, 2}, {2, 0, 6, 2}, {"2 3 99 99", "18 19 99 99"}},
        CopyCase{"empty source", {0, 0, 4, 2}, {1, 1, 1, 2}, {"99 99 99 99", "99 99 99 99"}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Canvas, SelfCopyReadsTheOldPixels) {
    Bitmap b = Numbered(5, 1);
    Canvas c(b);
    c.CopyRect({1, 0, 5, 1}, b, {0, 0, 4, 1}); // push right by one
    // Reading the old pixels gives 0 0 1 2 3; copying in place left to right would smear 0 across
    // the row.
    EXPECT_EQ(Row(b, 0), "0 0 1 2 3");
    b = Numbered(5, 1);
    c.CopyRect({0, 0, 2, 1}, b, {0, 0, 5, 1}); // squeeze into the left two
    // Squeezing 5 into 2: pixel 0 samples source 1.25, so 1, and pixel 1 samples 3.75, so 3;
    // pixels 2 to 4 keep their values.
    EXPECT_EQ(Row(b, 0), "1 3 2 3 4");
}

TEST(Canvas, DrawLeavesOutTheTransparentColour) {
    Bitmap logo(3, 2);
    logo.Fill(W);
    logo.SetPixel(1, 0, R);
    logo.SetPixel(2, 1, G);
    logo.SetTransparent(true); // automatic: bottom-left, white
    Bitmap dst(4, 3);
    dst.Fill(B);
    Canvas c(dst);
    c.Draw(1, 1, logo);
    // The logo covers columns 1 to 3 and rows 1 to 2; its white pixels are skipped, leaving blue
    // except R at (2, 1) and G at (3, 2).
    EXPECT_EQ(Mask(dst, B), "####\n##.#\n###.\n");
    EXPECT_EQ(dst.Pixel(2, 1), R);
    EXPECT_EQ(dst.Pixel(3, 2), G);
    logo.SetTransparent(false);
    c.StretchDraw({0, 0, 4, 3}, logo);
    // With transparency off, white is drawn too.
    EXPECT_EQ(dst.Pixel(0, 0), W);
}

TEST(Canvas, DrawingHonoursTheClipRegion) {
    Bitmap img(4, 4);
    img.Fill(R);
    Bitmap dst(4, 4);
    Canvas c(dst);
    c.SetClipRegion(Region::FromRect({0, 0, 4, 4}).Subtracted(Region::FromRect({1, 1, 3, 3})));
    c.Draw(0, 0, img);
    // Only the ring around the removed 2 by 2 centre is painted.
    EXPECT_EQ(Mask(dst, R), "####\n#..#\n#..#\n####\n");
    // ClipRect reports the region's bounding box, hole included.
    EXPECT_EQ(c.ClipRect(), (Rect{0, 0, 4, 4}));
    c.SetClipRegion(Region::FromRect({2, 0, 3, 9}));
    c.FillRect({0, 0, 4, 4}, G);
    // The region reaches row 8, but drawing stays within the bitmap and column 2.
    EXPECT_EQ(Mask(dst, G), "..#.\n..#.\n..#.\n..#.\n");
}
