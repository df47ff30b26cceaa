/*
 * Checks the JPEG encoder and the size-hinted JPEG decoder. An empty bitmap must encode to no
 * bytes. A 32-bit gradient must encode as a baseline frame that the external djpeg tool reads back
 * close to the source. File size must grow with the quality number, and a decode with a size hint
 * must return a reduced size that still covers the hint.
 */
#include "engine/decoders/JpegCodec.h"
#include "engine/decoders/PictureFormats.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// Red climbs 4 per column and green 4 per row, wrapping to 0 at column or row 64, so neighbouring
// pixels stay close and lossy coding stays near the source.
plat::Bitmap SmoothBitmap(int w, int h, plat::PixelFormat f = plat::PixelFormat::Pf24) {
    plat::Bitmap b(w, h, f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, plat::MakeColor(uint8_t(x * 4), uint8_t(y * 4), 100));
    return b;
}

} // namespace

TEST(JpegEncoder, EmptyBitmapGivesNoBytes) {
    EXPECT_TRUE(somnex::EncodeJpeg(plat::Bitmap(), 90).empty());
}

TEST(JpegEncoder, IndependentDecoderReadsABaselineFile) {
    TempDir dir;
    const plat::Bitmap b = SmoothBitmap(33, 17, plat::PixelFormat::Pf32);
    const std::vector<uint8_t> jpg = somnex::EncodeJpeg(b, 90);
    ASSERT_GT(jpg.size(), 100u);
    // SOF0 marks a baseline frame.
    bool sof0 = false;
    // Any FF C0 byte pair counts; the i + 1 bound keeps the second byte inside the buffer.
    for (size_t i = 0; i + 1 < jpg.size(); ++i) sof0 |= jpg[i] == 0xFF && jpg[i + 1] == 0xC0;
    EXPECT_TRUE(sof0);
    WriteAll(dir / "x.jpg", jpg);
    // The PPM is written by djpeg, not by this codebase's JPEG decoder, so the check does not lean
    // on the project's own reader of JPEG. A nonzero exit status, including djpeg missing from the
    // path, fails the test here.
    ASSERT_EQ(std::system(("djpeg -pnm -outfile " + (dir / "x.ppm") + " " + (dir / "x.jpg")).c_str()), 0);
    const plat::Bitmap back = somnex::LoadPicture(dir / "x.ppm");
    ASSERT_EQ(back.Width(), 33);
    int worst = 0;
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 33; ++x) {
            const plat::Color a = back.Pixel(x, y), e = b.Pixel(x, y);
            worst = std::max({worst, std::abs(plat::RedOf(a) - plat::RedOf(e)),
                              std::abs(plat::GreenOf(a) - plat::GreenOf(e)),
                              std::abs(plat::BlueOf(a) - plat::BlueOf(e))});
        }
    // Compared against the 32-bit source, the largest difference in any channel of any pixel may
    // be 16 at quality 90.
    EXPECT_LE(worst, 16);
}

TEST(JpegEncoder, QualityIsPassedOnAsItIs) {
    const plat::Bitmap b = SmoothBitmap(64, 64);
    const size_t q0 = somnex::EncodeJpeg(b, 0).size(), q1 = somnex::EncodeJpeg(b, 1).size();
    const size_t q50 = somnex::EncodeJpeg(b, 50).size(), q100 = somnex::EncodeJpeg(b, 100).size();
    EXPECT_EQ(q0, q1) << "0 reaches libjpeg's lower limit";
    // Sizes must rise strictly from 1 through 50 to 100, which they would not if the encoder
    // clamped or remapped the number into a narrower band.
    EXPECT_LT(q1, q50);
    EXPECT_LT(q50, q100);
}

TEST(JpegDecoder, ScaledDecodeKeepsTheRequestedSize) {
    const std::vector<uint8_t> jpg = somnex::EncodeJpeg(SmoothBitmap(640, 480), 90);
    // For 640 x 480 and a 150 x 100 hint, an eighth scale would give 80 x 60, too small, so a
    // quarter scale gives 160 x 120.
    const plat::Bitmap quarter = somnex::DecodeJpegScaled(jpg.data(), jpg.size(), "x", 150, 100);
    EXPECT_EQ(quarter.Width(), 160);
    EXPECT_EQ(quarter.Height(), 120);
    // A zero hint asks for no reduction.
    const plat::Bitmap full = somnex::DecodeJpegScaled(jpg.data(), jpg.size(), "x", 0, 0);
    EXPECT_EQ(full.Width(), 640);
}
