// The Qt side: the widget running a real transition on the offscreen platform, the window-less
// frame rendering, and the contact sheet written for a person to look at.
#include "brindlewood/EngineError.h"
#include "engine/transitions/PSEffect.h"
#include "engine/transitions/PicShowWidget.h"
#include "engine/transitions/TransitionRender.h"
#include "platform/raster/Canvas.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace somnex {
namespace {

// Gives the whole test binary a QApplication before the first test and deletes it after the last
// one, so the widget tests have an application object. When an application already exists, app_
// stays null and TearDown deletes nothing.
class QtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        if (!QCoreApplication::instance()) app_ = new QApplication(argc_, argv_);
    }
    void TearDown() override { delete app_; }

private:
    // argc_, name_ and argv_ are members rather than locals because QApplication needs argc and
    // argv to stay valid for as long as it lives. name_ is a writable array because argv holds
    // char*.
    int argc_ = 1;
    char name_[8] = "test";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};

// This initialiser runs before main, so the environment is registered before any test starts.
// gtest takes ownership of the object passed with new.
[[maybe_unused]] testing::Environment* const qtEnvironment =
    testing::AddGlobalTestEnvironment(new QtEnvironment);

// Two pictures a person can tell apart at a glance: a cool grid and a warm disc.
plat::Bitmap CoolPicture(int w, int h) {
    // Channels vary with position: red goes from 20 to 79 across the width, green from 60 to 139
    // down the height, and blue stays at 200. For example, x = w/2 gives red 20 + 30 = 50.
    plat::Bitmap b(w, h, plat::PixelFormat::Pf24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, plat::MakeColor(uint8_t(20 + 60 * x / w), uint8_t(60 + 80 * y / h), 200));
    plat::Canvas c(b);
    // White lines are drawn at every 16th column and row starting at 0, which gives the cool
    // picture a grid over its gradient.
    for (int x = 0; x < w; x += 16) c.FillRect({x, 0, x + 1, h}, plat::ColorWhite);
    for (int y = 0; y < h; y += 16) c.FillRect({0, y, w, y + 1}, plat::ColorWhite);
    return b;
}

plat::Bitmap WarmPicture(int w, int h) {
    plat::Bitmap b(w, h, plat::PixelFormat::Pf24);
    b.Fill(plat::MakeColor(250, 200, 40));
    plat::Canvas c(b);
    c.SetPen({plat::MakeColor(120, 20, 0), 2, plat::PenStyle::Solid});
    c.SetBrush({plat::MakeColor(220, 60, 30), plat::BrushStyle::Solid});
    // The disc is inset by a fifth of the width and a sixth of the height. For 80x60 that is {16,
    // 10, 64, 50}, so the centre (40, 30) sampled by the tests lies inside the disc.
    c.Ellipse({w / 5, h / 6, w - w / 5, h - h / 6});
    return b;
}

// The QImage built over b's bits does not own them, so copy() detaches the result from a bitmap
// that may be destroyed. Pf24 maps to BGR888 and every other format to RGB32.
QImage ToQImage(const plat::Bitmap& b) {
    return QImage(b.Bits(), b.Width(), b.Height(), b.Stride(),
                  b.Format() == plat::PixelFormat::Pf24 ? QImage::Format_BGR888 : QImage::Format_RGB32)
        .copy();
}

TEST(PicShowWidget, RunsATransitionToTheEnd) {
    TPicShow show;
    // With auto-size on, the widget takes the picture's size, which the width check right after
    // confirms.
    show.SetAutoSize(true);
    show.SetPicture(WarmPicture(80, 60));
    EXPECT_EQ(show.width(), 80);
    show.SetStyle(84);
    show.SetDelay(0);
    show.show();
    QEventLoop loop;
    int complete = 0, stop = 0;
    show.OnComplete = [&](TCustomPicShow&) { ++complete; };
    show.OnStop = [&](TCustomPicShow&) {
        ++stop;
        loop.quit();
    };
    QTimer::singleShot(20000, &loop, &QEventLoop::quit); // a stalled player fails instead of hanging
    show.StartTransition();
    // The loop runs until OnStop quits it or the 20-second timer does. In the second case both
    // counters stay at 0 and the expectations fail.
    loop.exec();
    EXPECT_EQ(complete, 1);
    EXPECT_EQ(stop, 1);
    // The centre pixel lies in the disc, so matching the target there shows the transition ended
    // on the warm picture.
    EXPECT_EQ(show.DisplaySnapshot().Pixel(40, 30), WarmPicture(80, 60).Pixel(40, 30));
}

TEST(PicShowWidget, DestroyedDuringATransitionStopsItFirst) {
    int stops = 0;
    {
        TPicShow show;
        show.SetPicture(WarmPicture(40, 30));
        show.show();
        show.OnStop = [&](TCustomPicShow&) { ++stops; };
        // No event loop runs before the end of scope, so the only place OnStop could fire is the
        // widget's destructor.
        show.StartTransition();
    }
    EXPECT_EQ(stops, 0) << "no events from a control being destroyed";
}

TEST(Rendering, FramesFollowThePlayersProgressRule) {
    std::vector<int> seen;
    plat::Bitmap last;
    ForEachTransitionFrame(5, CoolPicture(32, 24), WarmPicture(32, 24), 30, false,
                           [&](int p, const plat::Bitmap& frame) { seen.push_back(p), last = frame; });
    // Step 30 gives 30, 60 and 90, and the last frame is clamped to 100 rather than 120. The frame
    // at 100 equals the second picture.
    EXPECT_EQ(seen, (std::vector<int>{30, 60, 90, 100}));
    EXPECT_EQ(last.Pixel(16, 12), WarmPicture(32, 24).Pixel(16, 12));

    // A first picture of another size is stretched to the second's, as the old screen would be.
    plat::Bitmap half = RenderTransitionFrame(5, 50, CoolPicture(64, 12), WarmPicture(32, 24));
    EXPECT_EQ(half.Width(), 32);
    EXPECT_EQ(half.Pixel(0, 0), WarmPicture(32, 24).Pixel(0, 0));
    // Both calls must throw: the first with style 151, the second with an empty first bitmap.
    EXPECT_THROW(RenderTransitionFrame(151, 50, half, half), EngineError);
    EXPECT_THROW(RenderTransitionFrame(1, 50, plat::Bitmap(), half), EngineError);
}

TEST(Rendering, ContactSheetOfEveryEffect) {
    const plat::Bitmap sheet = EffectsContactSheet(CoolPicture(128, 96), WarmPicture(128, 96), 50);
    // The sheet has 10 columns and 15 rows, that is 150 cells. Each cell is 132 pixels wide and
    // 116 tall, with a 4-pixel margin, giving 1324 by 1744.
    EXPECT_EQ(sheet.Width(), 10 * (128 + 4) + 4);
    EXPECT_EQ(sheet.Height(), 15 * (96 + 16 + 4) + 4);
    // Effect 5 at half: its cell is warm on the left, cool on the right.
    const int x5 = 4 + 4 * 132, y5 = 4;
    EXPECT_EQ(sheet.Pixel(x5 + 10, y5 + 5), WarmPicture(128, 96).Pixel(10, 5));
    EXPECT_NE(sheet.Pixel(x5 + 120, y5 + 5), WarmPicture(128, 96).Pixel(120, 5));

    const char* out = std::getenv("SOMNEX_TEST_OUT");
    // The checks above have already passed at this point. Without the variable the test reports as
    // skipped instead of writing the file.
    if (!out) GTEST_SKIP() << "SOMNEX_TEST_OUT not set: sheet not written";
    const std::string path = (std::filesystem::path(out) / "effects-sheet.png").string();
    ASSERT_TRUE(ToQImage(sheet).save(QString::fromStdString(path), "PNG"));
    // A PNG over 10000 bytes shows the file holds the drawn sheet rather than a near-empty image.
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
}

} // namespace
} // namespace somnex
