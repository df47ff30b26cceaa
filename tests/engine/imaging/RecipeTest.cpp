/*
 * Checks how one slide entry and the project settings become a configured TScrImgProc1, once for
 * the build and once for a preview of a given size. SetUpBuildSlide and SetUpPreviewSlide only
 * fill the recipe. PrepareBuildSlide and PreparePreviewSlide also render it into a bitmap and
 * report success. The fixture writes real one-byte files into a temporary folder, so that checks
 * for whether a file exists pass, and it keeps one path that is never created. Most tests run both
 * recipes on the same input to show where they differ: opacity without transparency, and which
 * missing files each one keeps or drops.
 */
#include "brindlewood/EngineError.h"
#include "engine/imaging/SlideRecipes.h"
#include "platform/raster/BitmapFile.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace somnex;

namespace {

// A folder holding one existing file of each kind an entry names.
class RecipeTest : public testing::Test {
protected:
    void SetUp() override {
        picture = Touch("picture.jpg");
        mask = Touch("mask.png");
        overlay = Touch("overlay.png");
        logo = Touch("logo.bmp");
        wallpaper = Touch("wall.jpg");
        // Never created, so every existence check on this path fails.
        missing = (dir_ / "missing.png").string();

        // The build canvas comes from these sizes; the preview gets its size from the caller
        // instead.
        project.BuildSetting.ImageWidth = 640;
        project.BuildSetting.ImageHeight = 480;
        project.ImageSetting.ImagePos = 1;
        project.ImageSetting.SizeMode = 0;
        // The project's caption position, used whenever the entry's own CaptionPos is -1.
        project.ImageSetting.CaptionPos = 9;
        // Read back later as the pixel value 0x112233 of a slide that shows only background.
        project.Background.BackgroundColor = 0x112233;

        entry.FileName = picture;
        entry.Caption = "Sea\r\nat dawn";
        entry.CaptionFont = "\"Arial\", 12, [], [clWhite]";
        entry.CaptionAlign = 1;
        entry.CaptionPos = -1;
        // Transparent stays at its default, so the build ignores this opacity while the preview
        // still applies it.
        entry.Opacity = 40;
    }

    // The content is not a real picture, so these files serve only the existence checks and the
    // recipe fields.
    std::string Touch(const std::string& name) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path) << "x";
        return path;
    }

    somnex::test::TempFolder folder_{"somnex-recipe-"};
    // This binds to folder_'s path, so folder_ must be declared first and thus built first.
    const std::filesystem::path& dir_ = folder_.Path();
    std::string picture, mask, overlay, logo, wallpaper, missing;
    TSlideSettings project;
    TImageRec entry;
    TScrImgProc1 build, preview;
};

TEST_F(RecipeTest, BothTakeLayoutCaptionAndBackgroundFromProject) {
    SetUpBuildSlide(build, entry, project);
    SetUpPreviewSlide(preview, entry, project, 1024, 768);
    EXPECT_EQ(build.CanvasWidth, 640);
    EXPECT_EQ(build.CanvasHeight, 480);
    EXPECT_EQ(preview.CanvasWidth, 1024);
    EXPECT_EQ(preview.CanvasHeight, 768);
    for (const TScrImgProc1* p : {&build, &preview}) {
        EXPECT_EQ(p->PictureFile, picture);
        EXPECT_EQ(p->PicturePos, 1);
        EXPECT_EQ(p->SizeMode, 0);
        EXPECT_EQ(p->CaptionPosition, 9); // the entry's -1 means the project's position
        EXPECT_EQ(p->CaptionFormat, 1);
        EXPECT_EQ(p->CaptionText, entry.Caption);
        EXPECT_EQ(p->BackgroundMode, 0);
        EXPECT_EQ(p->BackgroundColor, 0x112233);
    }
    // An entry position other than -1 overrides the project's 9.
    entry.CaptionPos = 4;
    TScrImgProc1 own;
    SetUpBuildSlide(own, entry, project);
    EXPECT_EQ(own.CaptionPosition, 4);
}

// A non-transparent entry is unmasked in the build, but the preview masks it at opacity 40 with no
// mask file.
TEST_F(RecipeTest, OpacityCountsInBuildOnlyForTransparentEntries) {
    SetUpBuildSlide(build, entry, project);
    SetUpPreviewSlide(preview, entry, project, 800, 600);
    EXPECT_FALSE(build.Masked);
    EXPECT_TRUE(preview.Masked);
    EXPECT_EQ(preview.PictureOpacity, 40);
    EXPECT_EQ(preview.MaskFile, "");

    entry.Transparent = true;
    entry.MaskFile = mask;
    TScrImgProc1 b2, p2;
    SetUpBuildSlide(b2, entry, project);
    SetUpPreviewSlide(p2, entry, project, 800, 600);
    for (const TScrImgProc1* p : {&b2, &p2}) {
        EXPECT_TRUE(p->Masked);
        EXPECT_EQ(p->MaskFile, mask);
        EXPECT_EQ(p->PictureOpacity, 40);
    }

    // A missing mask file is dropped, but masking stays on, so the opacity alone still applies.
    entry.MaskFile = missing;
    TScrImgProc1 b3;
    SetUpBuildSlide(b3, entry, project);
    EXPECT_TRUE(b3.Masked);
    EXPECT_EQ(b3.MaskFile, "");
}

// Both recipes turn the overlay and logo off, but the preview keeps the overlay path that it did
// not check.
TEST_F(RecipeTest, MissingFilesAreLeftOutDifferently) {
    project.Background.BackgroundMode = 1;
    project.Background.ImageWallpaperMode = 2;
    project.Background.ImageFile = missing;
    entry.OverlayMode = 2;
    entry.OverlayFile = missing;
    entry.LogoPos = 3;
    entry.LogoFile = missing;
    SetUpBuildSlide(build, entry, project);
    SetUpPreviewSlide(preview, entry, project, 800, 600);
    EXPECT_EQ(build.BackgroundMode, 0); // the build checks the wallpaper, the preview does not
    EXPECT_EQ(preview.BackgroundMode, 1);
    EXPECT_EQ(preview.WallpaperFile, missing);
    EXPECT_EQ(build.OverlayMode, 0);
    EXPECT_EQ(preview.OverlayMode, 0);
    EXPECT_EQ(preview.OverlayFile, missing);
    EXPECT_FALSE(build.HasLogo);
    EXPECT_FALSE(preview.HasLogo);
}

TEST_F(RecipeTest, ExistingDecorationsAreSet) {
    project.Background.BackgroundMode = 1;
    project.Background.ImageWallpaperMode = 1;
    project.Background.ImageFile = wallpaper;
    entry.OverlayMode = 1;
    entry.OverlayFile = overlay;
    entry.LogoPos = 7;
    entry.LogoFile = logo;
    entry.LogoAlpha = 99;
    entry.LogoTransform = 3;
    SetUpBuildSlide(build, entry, project);
    EXPECT_EQ(build.BackgroundMode, 1);
    EXPECT_EQ(build.WallpaperMode, 1);
    EXPECT_EQ(build.OverlayMode, 1);
    EXPECT_EQ(build.OverlayFile, overlay);
    EXPECT_TRUE(build.HasLogo);
    EXPECT_EQ(build.LogoPosition, 7);
    EXPECT_EQ(build.LogoOpacity, 99);
    EXPECT_EQ(build.LogoTransform, 3);

    // Gradient mode copies the direction and both colours; the wallpaper set above no longer
    // matters.
    project.Background.BackgroundMode = 2;
    project.Background.GradientDirection = 5;
    project.Background.GradientColor_01 = 0xFF;
    project.Background.GradientColor_02 = 0xFF00;
    TScrImgProc1 g;
    SetUpBuildSlide(g, entry, project);
    EXPECT_EQ(g.BackgroundMode, 2);
    EXPECT_EQ(g.GradientDirection, 5);
    EXPECT_EQ(g.GradientColor2, 0xFF00);
}

TEST_F(RecipeTest, MissingPictureIsNoPreviewSlide) {
    entry.FileName = missing;
    plat::Bitmap slide(3, 3);
    EXPECT_FALSE(PreparePreviewSlide(entry, project, 800, 600, slide));
    // A failed preview empties the bitmap it was given, even though it held a 3 × 3 picture
    // before.
    EXPECT_TRUE(slide.Empty());
    // The build goes on without it; with a fit size mode that is a failed slide.
    EXPECT_FALSE(PrepareBuildSlide(entry, project, slide));
    // Size mode 2 draws the picture at its own size, so a missing picture leaves only the 640-wide
    // background in the project colour.
    project.ImageSetting.SizeMode = 2;
    ASSERT_TRUE(PrepareBuildSlide(entry, project, slide));
    EXPECT_EQ(slide.Width(), 640);
    EXPECT_EQ(slide.Pixel(320, 240), 0x112233u);
}

TEST_F(RecipeTest, PreparesWithTheGivenLoader) {
    plat::Bitmap red(100, 50);
    red.Fill(0x0000FF);
    // Throwing for any other path shows that preparing this entry loads nothing but the picture.
    auto loader = [&](const std::string& path, const PictureSizeHint&) {
        if (path != picture) throw EngineError("unexpected " + path);
        return red;
    };
    entry.CaptionPos = 0;
    project.ImageSetting.ImagePos = 0;
    // Size mode 1 stretches the 100 × 50 red picture over the whole 640 × 480 canvas, so both
    // corners are red.
    project.ImageSetting.SizeMode = 1;
    plat::Bitmap slide;
    ASSERT_TRUE(PrepareBuildSlide(entry, project, slide, loader));
    EXPECT_EQ(slide.Pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(slide.Pixel(639, 479), 0x0000FFu);
    // The preview blends at the entry's opacity 40 even though the entry is not transparent.
    ASSERT_TRUE(PreparePreviewSlide(entry, project, 320, 200, slide, loader));
    EXPECT_EQ(slide.Width(), 320);
    // The red channel is (215 × 0x33 + 40 × 255) >> 8 = 21165 >> 8 = 82, where 0x33 is the
    // background's red as the expression reads it.
    EXPECT_EQ(plat::RedOf(slide.Pixel(10, 10)), ((255 - 40) * 0x33 + 40 * 255) >> 8);
}

} // namespace
