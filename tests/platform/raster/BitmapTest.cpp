/*
 * Checks the in-memory Bitmap and its BMP file reader and writer. Pattern gives every pixel a
 * colour built from its coordinates so a misplaced pixel shows, and TempDir gives each file test
 * its own folder. The raster tests pin the row layout, resizing limits, depth conversion and the
 * automatic transparent colour. The file tests round-trip both depths, compare with what the gm
 * tool reads, and feed malformed bytes that must raise EngineError.
 */
#include "platform/raster/Bitmap.h"
#include "platform/raster/BitmapFile.h"

#include "brindlewood/EngineError.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace plat;
namespace fs = std::filesystem;

namespace {

// Red is x·40, green y·30 and blue x+y, each cut to a byte by the cast, so neighbouring pixels
// differ and a swapped or shifted pixel fails the comparison.
Bitmap Pattern(int w, int h, PixelFormat f = PixelFormat::Pf24) {
    Bitmap b(w, h, f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, MakeColor(uint8_t(x * 40), uint8_t(y * 30), uint8_t(x + y)));
    return b;
}

struct TempDir {
    somnex::test::TempFolder folder;
    // Members are built in declaration order, so folder already exists when Dir() is read here.
    fs::path path = folder.Dir();
};

} // namespace

TEST(Bitmap, RowsAreBlueGreenRedPaddedToFourBytes) {
    Bitmap b(3, 2);
    // Three pixels take 9 bytes, rounded up to the next multiple of four: 12.
    EXPECT_EQ(b.Stride(), 12);
    b.SetPixel(1, 1, MakeColor(0x11, 0x22, 0x33));
    const uint8_t* p = b.ScanLine(1) + 3;
    EXPECT_EQ(p[0], 0x33);
    EXPECT_EQ(p[1], 0x22);
    EXPECT_EQ(p[2], 0x11);
    // Read back as one value, red sits in the low byte: MakeColor(0x11, 0x22, 0x33) gives
    // 0x332211.
    EXPECT_EQ(b.Pixel(1, 1), 0x332211u);
    EXPECT_EQ(b.Pixel(0, 0), ColorBlack);
}

TEST(Bitmap, SetSizeKeepsWhatStillFits) {
    Bitmap b = Pattern(4, 4);
    const Color keep = b.Pixel(2, 1);
    b.SetSize(3, 6);
    EXPECT_EQ(b.Pixel(2, 1), keep);
    EXPECT_EQ(b.Pixel(1, 5), ColorBlack);
    EXPECT_THROW(b.SetSize(-1, 2), somnex::EngineError);
    EXPECT_THROW(b.SetSize(Bitmap::MaxSide + 1, 1), somnex::EngineError);
    // Each side at the limit is allowed alone, yet the pair throws, so the check also bounds both
    // sides together.
    EXPECT_THROW(b.SetSize(Bitmap::MaxSide, Bitmap::MaxSide), somnex::EngineError);
}

TEST(Bitmap, FormatConversionKeepsColours) {
    Bitmap b = Pattern(5, 3);
    Bitmap c = b;
    c.SetPixelFormat(PixelFormat::Pf32);
    EXPECT_EQ(c.Stride(), 20);
    // Byte 3 of pixel 4 in a 32-bit row is the fourth channel, which conversion sets to 0xFF.
    EXPECT_EQ(c.ScanLine(2)[4 * 4 + 3], 0xFF);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(c.Pixel(x, y), b.Pixel(x, y));
    c.SetPixelFormat(PixelFormat::Pf24);
    EXPECT_TRUE(c == b);
}

TEST(Bitmap, AutomaticTransparentColourIsBottomLeft) {
    Bitmap b = Pattern(3, 3);
    // With no colour set, the transparent colour follows the bottom-left pixel, (0, h − 1).
    EXPECT_EQ(b.TransparentColor(), b.Pixel(0, 2));
    b.SetTransparentColor(0x123456);
    EXPECT_EQ(b.GetTransparentMode(), TransparentMode::Fixed);
    EXPECT_EQ(b.TransparentColor(), 0x123456u);
}

class BitmapFileRoundTrip : public ::testing::TestWithParam<PixelFormat> {};

TEST_P(BitmapFileRoundTrip, OddWidthSurvivesAndAnIndependentReaderAgrees) {
    TempDir dir;
    // Width 5 gives 15 bytes per 24-bit row, which needs one padding byte, so a reader ignoring
    // padding would drift a byte per row.
    const Bitmap b = Pattern(5, 3, GetParam());
    const std::string bmp = (dir.path / "Splash.bmp").string();
    SaveBitmapFile(b, bmp);
    Bitmap back = LoadBitmapFile(bmp);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(back.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
    // GraphicsMagick reads what we wrote the same way.
    const std::string ppm = (dir.path / "x.ppm").string();
    ASSERT_EQ(std::system(("gm convert " + bmp + " -compress none " + ppm).c_str()), 0);
    std::ifstream f(ppm, std::ios::binary);
    std::string magic;
    int w, h, max;
    // The header is magic, width, height and maximum sample; get() eats the one whitespace byte
    // before the binary RGB triples, which run row by row from the top.
    f >> magic >> w >> h >> max;
    f.get();
    ASSERT_EQ(magic, "P6");
    ASSERT_EQ(w, 5);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            uint8_t rgb[3];
            f.read(reinterpret_cast<char*>(rgb), 3);
            EXPECT_EQ(MakeColor(rgb[0], rgb[1], rgb[2]), b.Pixel(x, y));
        }
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapFileRoundTrip,
                         ::testing::Values(PixelFormat::Pf24, PixelFormat::Pf32));

TEST(BitmapFile, ReadsPaletteFilesAndRejectsBrokenOnes) {
    TempDir dir;
    const std::string pal = (dir.path / "p.bmp").string();
    // The gm tool writes a 7 by 2 all-red palette BMP, so the reader's indexed path is exercised.
    ASSERT_EQ(std::system(("gm convert -size 7x2 xc:red -type Palette BMP3:" + pal).c_str()), 0);
    Bitmap b = LoadBitmapFile(pal);
    EXPECT_EQ(b.Width(), 7);
    EXPECT_EQ(b.Pixel(6, 1), MakeColor(255, 0, 0));

    const std::vector<std::vector<uint8_t>> broken = {
        {},
        {'B', 'M'},
        {'X', 'Y', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
    };
    // Empty input, a bare signature and a wrong signature must each be refused.
    for (const auto& bytes : broken)
        EXPECT_THROW(DecodeBitmapFile(bytes.data(), bytes.size(), "x.bmp"), somnex::EngineError);
    std::vector<uint8_t> huge = EncodeBitmapFile(Bitmap(2, 2));
    huge[18] = 0xFF, huge[19] = 0xFF, huge[20] = 0xFF, huge[21] = 0x00; // width 16M
    EXPECT_THROW(DecodeBitmapFile(huge.data(), huge.size(), "x.bmp"), somnex::EngineError);
    std::vector<uint8_t> cut = EncodeBitmapFile(Pattern(40, 40));
    // 100 bytes keeps the header but cuts off most of the 40 by 40 pixel data.
    cut.resize(100);
    EXPECT_THROW(DecodeBitmapFile(cut.data(), cut.size(), "x.bmp"), somnex::EngineError);
    EXPECT_THROW(LoadBitmapFile((dir.path / "missing.bmp").string()), somnex::EngineError);
}
