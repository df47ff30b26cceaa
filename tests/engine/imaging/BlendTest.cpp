/*
 * Checks the blending helpers. MaskOpacity turns a mask pixel's colour into an opacity byte, and
 * BlendChannel mixes one channel using a shift by 8. BlendBitmap applies these to a picture over a
 * background: mode 1 uses one constant opacity, and mode 2 reads a per-pixel opacity from a mask
 * bitmap. Each test builds small bitmaps with Solid, calls BlendBitmap and reads pixels back. The
 * picture is written in place, and the background is changed only where a transparent picture
 * pixel is copied into it.
 */
#include "brindlewood/EngineError.h"
#include "engine/imaging/ImgOps.h"
#include "engine/imaging/RowKernels.h"

#include <gtest/gtest.h>

using namespace somnex;
using plat::Bitmap;
using plat::MakeColor;

namespace {

// One parameter row: a mask pixel's red, green and blue, and the opacity MaskOpacity must return.
struct MaskCase {
    uint8_t r, g, b, opacity;
};

class MaskOpacityTest : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskOpacityTest, GreyLevelOfMaskPixel) {
    const MaskCase& c = GetParam();
    EXPECT_EQ(MaskOpacity(c.r, c.g, c.b), c.opacity);
}

// Most cases fit the weights 0.3, 0.59 and 0.11, rounded to nearest: {90, 0, 0} gives 27 and {200,
// 100, 60} gives 125.6, so 126. The first case expects red's own 200 instead of the weighted 130.
INSTANTIATE_TEST_SUITE_P(Pixels, MaskOpacityTest,
                         testing::Values(MaskCase{200, 100, 100, 200}, // red = green + blue: red itself
                                         MaskCase{200, 100, 60, 126},  // nearest(60 + 59 + 6.6)
                                         MaskCase{128, 128, 128, 128}, MaskCase{0, 0, 0, 0},
                                         MaskCase{255, 255, 255, 255}, MaskCase{90, 0, 0, 27},
                                         MaskCase{0, 255, 0, 150})); // 150.45

// The expected values fit (first × (255 − o) + second × o) >> 8, e.g. 0 and 255 at 128 give 32640
// >> 8 = 127. That is why neither end of the opacity range returns an input unchanged.
TEST(BlendChannel, DividesBy256) {
    EXPECT_EQ(BlendChannel(0, 255, 128), 127);
    EXPECT_EQ(BlendChannel(0, 255, 255), 254); // even full opacity darkens
    EXPECT_EQ(BlendChannel(255, 0, 0), 254);
    EXPECT_EQ(BlendChannel(100, 200, 0), 99);
}

// Gives each test a w×h bitmap of one known colour to start from.
Bitmap Solid(int w, int h, plat::Color c) {
    Bitmap b(w, h);
    b.Fill(c);
    return b;
}

// Mode 1 with opacity 128 over black: each white channel becomes 255 × 128 >> 8 = 127.
TEST(BlendBitmap, ConstantOpacityOverBlack) {
    Bitmap picture = Solid(2, 2, plat::ColorWhite);
    Bitmap background = Solid(2, 2, plat::ColorBlack);
    BlendBitmap(1, picture, nullptr, background, 128, plat::ColorWhite);
    EXPECT_EQ(picture.Pixel(1, 1), MakeColor(127, 127, 127));
    EXPECT_EQ(background.Pixel(1, 1), plat::ColorBlack); // only read
}

// Mode 2 is passed a constant opacity of 0, yet the pixels still change. So each pixel takes the
// MaskOpacity of the mask pixel at the same place instead.
TEST(BlendBitmap, MaskGivesOpacityPerPixel) {
    Bitmap picture = Solid(3, 1, plat::ColorWhite);
    Bitmap background = Solid(3, 1, plat::ColorBlack);
    Bitmap mask(3, 1);
    mask.SetPixel(0, 0, MakeColor(200, 100, 100));
    mask.SetPixel(1, 0, MakeColor(200, 100, 60));
    mask.SetPixel(2, 0, MakeColor(128, 128, 128));
    BlendBitmap(2, picture, &mask, background, 0, plat::ColorWhite);
    // 255 × a >> 8 for a = 200, 126, 128.
    EXPECT_EQ(picture.Pixel(0, 0), MakeColor(199, 199, 199));
    EXPECT_EQ(picture.Pixel(1, 0), MakeColor(125, 125, 125));
    EXPECT_EQ(picture.Pixel(2, 0), MakeColor(127, 127, 127));
}

// The picture is marked transparent, with white as the transparent colour. Its white pixel is left
// alone and white is written into the background at that place, while the other pixel blends, e.g.
// blue (155 × 200 + 100 × 30) >> 8 = 132.
TEST(BlendBitmap, TransparentColourStaysAndIsCopiedIntoBackground) {
    Bitmap picture = Solid(2, 1, plat::ColorWhite);
    picture.SetPixel(1, 0, MakeColor(10, 20, 30));
    picture.SetTransparent(true);
    Bitmap background = Solid(2, 1, MakeColor(0, 0, 200));
    BlendBitmap(1, picture, nullptr, background, 100, plat::ColorWhite);
    EXPECT_EQ(picture.Pixel(0, 0), plat::ColorWhite);
    EXPECT_EQ(background.Pixel(0, 0), plat::ColorWhite);
    // (155 × bg + 100 × pic) >> 8 per channel.
    EXPECT_EQ(picture.Pixel(1, 0), MakeColor(3, 7, 132));
    EXPECT_EQ(background.Pixel(1, 0), MakeColor(0, 0, 200));
}

// Without SetTransparent, white is an ordinary colour and blends like any other.
TEST(BlendBitmap, UnmarkedPictureBlendsItsWhiteToo) {
    Bitmap picture = Solid(1, 1, plat::ColorWhite);
    Bitmap background = Solid(1, 1, plat::ColorBlack);
    BlendBitmap(1, picture, nullptr, background, 128, plat::ColorWhite);
    EXPECT_EQ(picture.Pixel(0, 0), MakeColor(127, 127, 127));
}

// 32-bit inputs are accepted, and the picture comes back in 24-bit format holding the blended
// values.
TEST(BlendBitmap, ConvertsThirtyTwoBitInputs) {
    Bitmap picture(2, 1, plat::PixelFormat::Pf32);
    picture.Fill(plat::ColorWhite);
    Bitmap background(2, 1, plat::PixelFormat::Pf32);
    background.Fill(plat::ColorBlack);
    BlendBitmap(1, picture, nullptr, background, 128, plat::ColorWhite);
    EXPECT_EQ(picture.Format(), plat::PixelFormat::Pf24);
    EXPECT_EQ(picture.Pixel(1, 0), MakeColor(127, 127, 127));
}

// A background or mask shorter than the picture throws EngineError, and so does mode 2 with no
// mask. The last check expects the picture unchanged after all three throws.
TEST(BlendBitmap, RefusesBackgroundOrMaskSmallerThanPicture) {
    Bitmap picture = Solid(4, 4, plat::ColorWhite);
    Bitmap small = Solid(4, 3, plat::ColorBlack);
    Bitmap fits = Solid(4, 4, plat::ColorBlack);
    EXPECT_THROW(BlendBitmap(1, picture, nullptr, small, 128, plat::ColorWhite), EngineError);
    EXPECT_THROW(BlendBitmap(2, picture, &small, fits, 128, plat::ColorWhite), EngineError);
    EXPECT_THROW(BlendBitmap(2, picture, nullptr, fits, 128, plat::ColorWhite), EngineError);
    EXPECT_EQ(picture.Pixel(0, 0), plat::ColorWhite); // nothing touched
}

} // namespace
