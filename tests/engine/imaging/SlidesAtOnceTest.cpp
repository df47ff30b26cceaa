// Slides prepared on several threads at once, as the build prepares them: the pixels of one at a
// time, with the gradient background the threads share and the random placements they draw. No
// captions, so no text drawing: this suite also runs under ThreadSanitizer, which cannot see into
// the toolkit's text engine.
#include "engine/core/PrepareInOrder.h"
#include "engine/core/SharedRandom.h"
#include "engine/decoders/JpegCodec.h"
#include "engine/imaging/SlideRecipes.h"
#include "platform/raster/BitmapFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace somnex {
namespace {

plat::Bitmap Pattern(int32_t w, int32_t h, uint32_t seed) {
    plat::Bitmap b(w, h, plat::PixelFormat::Pf24);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = b.ScanLine(y);
        for (int32_t x = 0; x < 3 * w; ++x) row[x] = uint8_t((x * 7 + y * 13) ^ seed);
    }
    return b;
}

// Size mode: 0 fit (scaled decoding), 2 own size (only the part on the slide is decoded).
class SlidesAtOnce : public ::testing::TestWithParam<int32_t> {};

TEST_P(SlidesAtOnce, AreThoseOfOneAtATime) {
    test::TempFolder folder("somnex-slides-at-once-");
    // Larger and smaller than the slide, both ways, so that random places are drawn in some.
    const std::vector<std::pair<int32_t, int32_t>> sizes = {{420, 300}, {90, 260}, {333, 77},  {160, 120},
                                                            {47, 31},   {640, 20}, {250, 250}, {99, 101}};
    std::vector<TImageRec> entries;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const plat::Bitmap picture = Pattern(sizes[i].first, sizes[i].second, uint32_t(i * 37));
        TImageRec entry;
        entry.FileName = (folder.Path() / ("p" + std::to_string(i) + (i % 2 ? ".bmp" : ".jpg"))).string();
        if (i % 2) {
            plat::SaveBitmapFile(picture, entry.FileName);
        } else {
            const std::vector<uint8_t> jpeg = EncodeJpeg(picture, 90);
            std::ofstream(entry.FileName, std::ios::binary)
                .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
        }
        entry.CaptionPos = 0;
        entries.push_back(entry);
    }
    entries.insert(entries.begin() + 3, TImageRec{}); // a picture file that is not there
    entries[3].FileName = (folder.Path() / "missing.jpg").string();

    TSlideSettings project;
    project.BuildSetting.ImageWidth = 200;
    project.BuildSetting.ImageHeight = 150;
    project.ImageSetting.SizeMode = GetParam();
    project.ImageSetting.ImagePos = 1;
    project.ImageSetting.CaptionPos = 0;
    project.Background.BackgroundMode = 2;
    project.Background.GradientDirection = 3;
    project.Background.GradientColor_01 = 0x102030;
    project.Background.GradientColor_02 = 0xF0E0D0;

    struct Made {
        bool Prepared = false;
        plat::Bitmap Slide;
    };
    auto prepare = [&](size_t i) {
        Made made;
        made.Prepared = PrepareBuildSlide(entries[i], project, made.Slide);
        return made;
    };
    TheRandom().SetSeed(2024);
    std::vector<Made> one;
    for (size_t i = 0; i < entries.size(); ++i) one.push_back(prepare(i));

    TheRandom().SetSeed(2024);
    PrepareInOrder<Made> atOnce(int32_t(entries.size()), 3,
                                [&](int32_t i) { return [&prepare, i] { return prepare(size_t(i)); }; });
    for (size_t i = 0; i < entries.size(); ++i) {
        const Made made = atOnce.Take(int32_t(i));
        EXPECT_EQ(made.Prepared, one[i].Prepared) << i;
        EXPECT_TRUE(made.Slide == one[i].Slide) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(SizeModes, SlidesAtOnce, ::testing::Values(0, 2));

} // namespace
} // namespace somnex
