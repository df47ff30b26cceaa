// A JPEG kept at its own size is decoded only where it lands on the slide. The slides must be
// exactly those of a whole decode, for every size mode, position, chroma sampling and for pictures
// larger and smaller than the slide on either side.
#include "engine/core/SharedRandom.h"
#include "engine/imaging/ScrImgProc1.h"
#include "platform/raster/BitmapFile.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

using namespace somnex;

namespace {

// Gradients with grain, so chroma upsampling has different neighbours everywhere.
plat::Bitmap Photo(int w, int h) {
    // Unfilled is enough because every pixel is set below.
    plat::Bitmap b = plat::Bitmap::Unfilled(w, h);
    // The seed depends on the size, so each size gives the same photo on every run.
    std::mt19937 random(uint32_t(w * 31 + h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y,
                       plat::MakeColor(uint8_t(x * 255 / w + random() % 24), uint8_t((x ^ y) + random() % 16),
                                       uint8_t(y * 255 / h + random() % 32)));
    return b;
}

struct Sampling {
    const char* Name;
    const char* Options; // for cjpeg
};

// cjpeg subsampling options: 2x2 halves chroma both ways, 2x1 halves it across (here as
// progressive), 1x1 keeps full chroma and 1x2 halves it down.
const Sampling Samplings[] = {{"420", "-sample 2x2"},
                              {"422-progressive", "-sample 2x1 -progressive"},
                              {"444", "-sample 1x1"},
                              {"440", "-sample 1x2"}};

struct Placement {
    // Passed as they are to SetPictureLayout.
    int32_t Pos, Mode;
};

// Whole decodes only: the loader as it was before parts were decoded.
plat::Bitmap WholeDecode(const std::string& path, const PictureSizeHint& hint) {
    // Clearing Used removes the request for a part, so LoadPictureFile decodes the whole picture.
    PictureSizeHint whole = hint;
    whole.Used = nullptr;
    return LoadPictureFile(path, whole);
}

plat::Bitmap Prepare(const std::string& path, Placement p, const PictureLoader& loader, plat::Rect& rect,
                     bool& partAsked) {
    TScrImgProc1 proc;
    // Set if any loader call carries a non-null Used, which is a request for only a part of the
    // picture.
    partAsked = false;
    proc.Loader = [&](const std::string& file, const PictureSizeHint& hint) {
        partAsked |= bool(hint.Used);
        return loader(file, hint);
    };
    // An odd canvas height, so centring cannot split the margins evenly.
    proc.SetCanvas(640, 479);
    proc.SetBackgroundColor(0x123456);
    proc.LoadPicture(path);
    proc.SetPictureLayout(p.Pos, p.Mode);
    // Both runs get the same seed, so a random placement gives the same rectangle for the part
    // decode and the whole decode.
    TheRandom().SetSeed(4242);
    EXPECT_TRUE(proc.Execute());
    rect = proc.PictureRect;
    plat::Bitmap slide;
    proc.AssignResultTo(slide);
    return slide;
}

TEST(SeenPart, SlidesEqualThoseOfAWholeDecode) {
    somnex::test::TempFolder folder("somnex-seen-");
    // Larger and smaller on both sides, wider but shorter, narrower but taller, exactly the
    // canvas, and two pixels over it.
    const std::pair<int, int> sizes[] = {{1001, 777}, {333, 211}, {1001, 201},
                                         {101, 901},  {640, 479}, {642, 481}};
    // Every size mode at position 0, plus random position 1 with fit and own size.
    const Placement placements[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}};
    for (auto [w, h] : sizes) {
        const std::string bmp = folder.File("photo.bmp");
        plat::SaveBitmapFile(Photo(w, h), bmp);
        for (const Sampling& s : Samplings) {
            const std::string jpeg =
                folder.File(std::to_string(w) + "x" + std::to_string(h) + s.Name + ".jpg");
            // Needs cjpeg on the path; a non-zero exit status stops this size.
            ASSERT_EQ(
                std::system(("cjpeg -quality 85 " + std::string(s.Options) + " -outfile " + jpeg + " " + bmp)
                                .c_str()),
                0);
            for (const Placement& p : placements) {
                plat::Rect partRect, wholeRect;
                bool asked = false, unused = false;
                const plat::Bitmap part = Prepare(jpeg, p, LoadPictureFile, partRect, asked);
                const plat::Bitmap whole = Prepare(jpeg, p, WholeDecode, wholeRect, unused);
                const std::string what =
                    jpeg + " position " + std::to_string(p.Pos) + " mode " + std::to_string(p.Mode);
                // Only own size, mode 2, may ask for a part; the modes that scale need the whole
                // picture.
                EXPECT_EQ(asked, p.Mode == 2) << what;
                EXPECT_EQ(partRect, wholeRect) << what;
                EXPECT_TRUE(part == whole) << what;
            }
        }
    }
}

TEST(SeenPart, CentredWallpaperEqualsAWholeDecode) {
    somnex::test::TempFolder folder("somnex-seen-");
    for (auto [w, h] : {std::pair{1001, 777}, std::pair{333, 211}, std::pair{1001, 201}}) {
        const std::string bmp = folder.File("wall.bmp"),
                          jpeg = folder.File("wall" + std::to_string(w) + ".jpg");
        plat::SaveBitmapFile(Photo(w, h), bmp);
        ASSERT_EQ(std::system(("cjpeg -outfile " + jpeg + " " + bmp).c_str()), 0);
        plat::Bitmap slides[2];
        for (int whole = 0; whole < 2; ++whole) {
            TScrImgProc1 proc;
            // Slot 0 uses the loader that may decode parts, and slot 1 decodes whole pictures.
            proc.Loader = whole ? PictureLoader(WholeDecode) : PictureLoader(LoadPictureFile);
            proc.SetCanvas(640, 479);
            proc.SetWallpaper(1, jpeg);
            proc.SetPictureLayout(0, 2); // no picture over it
            ASSERT_TRUE(proc.Execute());
            proc.AssignResultTo(slides[whole]);
        }
        EXPECT_TRUE(slides[0] == slides[1]) << w << " x " << h;
    }
}

// Counts only the loader calls that return the full 900 × 700 picture.
TEST(SeenPart, MaskedPicturesAreDecodedWhole) {
    somnex::test::TempFolder folder("somnex-seen-");
    const std::string bmp = folder.File("photo.bmp"), jpeg = folder.File("photo.jpg");
    plat::SaveBitmapFile(Photo(900, 700), bmp);
    ASSERT_EQ(std::system(("cjpeg -outfile " + jpeg + " " + bmp).c_str()), 0);
    TScrImgProc1 proc;
    int wholeDecodes = 0;
    proc.Loader = [&](const std::string& file, const PictureSizeHint& hint) {
        plat::Bitmap b = LoadPictureFile(file, hint);
        wholeDecodes += b.Width() == 900 && b.Height() == 700;
        return b;
    };
    proc.SetCanvas(320, 240);
    proc.LoadPicture(jpeg);
    proc.SetPictureLayout(0, 2);
    proc.SetMask("", 128); // the opacity blend mixes the whole picture
    ASSERT_TRUE(proc.Execute());
    EXPECT_EQ(wholeDecodes, 1);
    // Centred at its own size: (320 − 900) / 2 = −290 and (240 − 700) / 2 = −230, giving right and
    // bottom edges of 610 and 470.
    EXPECT_EQ(proc.PictureRect, (plat::Rect{-290, -230, 610, 470}));
}

} // namespace
