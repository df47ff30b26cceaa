/*
 * Checks LoadPictureFile. A size hint lets a JPEG decode at a reduced scale that still covers the
 * hint, while other formats load at full size. SetUp writes the same 1600×1200 solid picture as a
 * JPEG and a BMP into a temporary folder before each test.
 */
#include "brindlewood/EngineError.h"
#include "engine/decoders/JpegCodec.h"
#include "engine/imaging/PictureLoader.h"
#include "platform/raster/BitmapFile.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace somnex;

namespace {

class LoaderTest : public testing::Test {
protected:
    void SetUp() override {
        plat::Bitmap photo(1600, 1200);
        photo.Fill(plat::MakeColor(200, 120, 40));
        jpeg = (dir_ / "photo.JPG").string();
        const std::vector<uint8_t> bytes = EncodeJpeg(photo, 90);
        std::ofstream(jpeg, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        bmp = (dir_ / "photo.bmp").string();
        plat::SaveBitmapFile(photo, bmp);
    }

    // Must stay declared before dir_, since dir_ is a reference bound to this folder's path during
    // construction.
    somnex::test::TempFolder folder_{"somnex-loader-"};
    const std::filesystem::path& dir_ = folder_.Path();
    std::string jpeg, bmp;
};

// 1600×1200 halves to 800×600 and quarters to 400×300. A width of 801 is more than half of 1600,
// so only full scale covers it, and with no hint the full size is loaded.
TEST_F(LoaderTest, JpegDecodesAtSmallestScaleStillCoveringHint) {
    const plat::Bitmap half = LoadPictureFile(jpeg, {800, 600, true});
    EXPECT_EQ(half.Width(), 800);
    EXPECT_EQ(half.Height(), 600);
    const plat::Bitmap quarter = LoadPictureFile(jpeg, {400, 300, false});
    EXPECT_EQ(quarter.Width(), 400);
    const plat::Bitmap full = LoadPictureFile(jpeg, {801, 600, false}); // half would not cover it
    EXPECT_EQ(full.Width(), 1600);
    EXPECT_EQ(LoadPictureFile(jpeg).Width(), 1600);
    EXPECT_NEAR(plat::RedOf(half.Pixel(400, 300)), 200, 3);
}

TEST_F(LoaderTest, OtherFormatsIgnoreHint) {
    EXPECT_EQ(LoadPictureFile(bmp, {400, 300, false}).Width(), 1600);
}

// A missing file and a file with non-JPEG content both throw EngineError.
TEST_F(LoaderTest, UnreadableFilesRaise) {
    EXPECT_THROW(LoadPictureFile((dir_ / "none.jpg").string(), {400, 300, false}), EngineError);
    const std::string broken = (dir_ / "broken.jpg").string();
    std::ofstream(broken) << "not a jpeg";
    EXPECT_THROW(LoadPictureFile(broken, {400, 300, false}), EngineError);
}

} // namespace
