// The Qt movie control with a real, generated movie: it reports itself loaded, plays, shows its
// frames on the form and stops at the end; a file the backend cannot play never reports loaded.
#include "platform/movie/QtMovieControl.h"
#include "platform/raster/GuiApp.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MovieFixtures.h"
#include "tests/support/SolidAvi.h"
#include "tests/support/TempFolder.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

namespace {

using somnex::test::SolidAvi;

// Hands the condition and the time limit in milliseconds to the shared event-loop helper and
// returns its result, which every test reads as "the condition held before the limit ran out".
bool RunUntil(const std::function<bool()>& Done, int Milliseconds) {
    return somnex::test::RunEventsUntil(Done, Milliseconds);
}

// Creates the GUI application before any widget is made, because Qt refuses widgets without one.
// The holder is shown so that grab() renders what the movie painted. At 64x48, pixel (32,24) is
// its centre.
class QtMovieControl : public testing::Test {
protected:
    void SetUp() override {
        plat::EnsureGuiApplication();
        holder = std::make_unique<QWidget>();
        holder->resize(64, 48);
        holder->show();
    }
    // Declared before holder, so the widget is destroyed before the folder whose files the movie
    // may still have open.
    somnex::test::TempFolder dir;
    std::unique_ptr<QWidget> holder;
};

TEST_F(QtMovieControl, PlaysAGeneratedMovieToItsEndOnTheForm) {
    const std::string file = dir / "red.avi";
    // The test expects every frame of this generated clip to show as pure red.
    std::ofstream(file, std::ios::binary) << SolidAvi(32, 24, 10, 25, 0, 0, 255);
    auto control = plat::QtMovieControls()(holder.get());
    int loaded = 0;
    // Counts kMovieLoaded reports rather than setting a flag, so the end of the test can check
    // that exactly one arrived.
    control->OnReadyStateChange = [&](int32_t state) { loaded += state == plat::kMovieLoaded; };
    // Mode 2 stretches the 32x24 frame over the whole 64x48 holder, so the centre pixel (32,24)
    // checked below is red whenever a frame is shown.
    control->SetScaleMode(2);
    control->PlaceOnForm();
    control->LoadMovie(0, file);
    control->SetLoop(false);
    ASSERT_TRUE(RunUntil([&] { return loaded > 0; }, 10000)) << "never loaded";
    bool sawPlaying = false;
    bool sawRed = false;
    // The condition only finishes once playing has been seen and then has stopped, so a control
    // that never starts times out instead of passing at once. Each poll also looks for red at the
    // centre, because the last frame may already be gone when the end is seen.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (control->IsPlaying()) sawPlaying = true;
            QImage shot = holder->grab().toImage();
            if (shot.pixelColor(32, 24) == QColor(255, 0, 0)) sawRed = true;
            return sawPlaying && !control->IsPlaying();
        },
        10000))
        << "never reached its end";
    EXPECT_TRUE(sawRed) << "no frame reached the form";
    EXPECT_EQ(loaded, 1);
}

// Widening the holder to 128x48 gives it a shape other than the frame's 4:3. For mode 0, height 48
// gives a 64x48 picture at x 32..95, so (10,24) is not red. For mode 3, the 32x24 frame lies at x
// 48..79, y 12..35, which misses all three probe points. The centre (64,24) is red in every mode.
TEST_F(QtMovieControl, EachScaleModePlacesTheFrameItsOwnWay) {
    const std::string file = dir / "red.avi";
    std::ofstream(file, std::ios::binary) << SolidAvi(32, 24, 50, 25, 0, 0, 255);
    holder->resize(128, 48);
    struct Case {
        int32_t mode;
        bool p1, p2, p3; // red at (10,24), (40,24), (64,4)
    };
    const Case cases[] = {
        {0, false, true, true},   // show all: 64x48 in the middle
        {1, true, true, true},    // no border: 128x96, cut
        {2, true, true, true},    // exact fit: stretched
        {3, false, false, false}, // no scale: 32x24 in the middle
    };
    for (const Case& c : cases) {
        // Each mode gets its own control, built and loaded from scratch on the same holder.
        auto control = plat::QtMovieControls()(holder.get());
        int loaded = 0;
        control->OnReadyStateChange = [&](int32_t state) { loaded += state == plat::kMovieLoaded; };
        control->SetScaleMode(c.mode);
        control->PlaceOnForm();
        control->LoadMovie(0, file);
        ASSERT_TRUE(RunUntil([&] { return loaded > 0; }, 10000)) << "never loaded";
        auto red = [](const QImage& shot, int x, int y) {
            return shot.pixelColor(x, y) == QColor(255, 0, 0);
        };
        QImage shot;
        // EXPECT rather than ASSERT, so a wrong picture in one mode still lets the remaining modes
        // run. The polling lasts until the grabbed picture matches, which allows for late
        // repaints.
        EXPECT_TRUE(RunUntil(
            [&] {
                shot = holder->grab().toImage();
                return red(shot, 64, 24) && red(shot, 10, 24) == c.p1 && red(shot, 40, 24) == c.p2 &&
                       red(shot, 64, 4) == c.p3;
            },
            5000))
            << "scale mode " << c.mode;
    }
}

TEST_F(QtMovieControl, PlaysAnH264MovieInAnMp4File) {
    const std::string file = dir / "red.mp4";
    // Skips rather than fails when the helper cannot write an H.264 file on this machine.
    if (!somnex::test::MakeRedMp4(file, 1))
        GTEST_SKIP() << "no H.264 encoder here (gstreamer1.0-plugins-bad)";
    auto control = plat::QtMovieControls()(holder.get());
    int loaded = 0;
    std::string failure;
    control->OnReadyStateChange = [&](int32_t state) { loaded += state == plat::kMovieLoaded; };
    control->OnFailure = [&](const std::string& reason) { failure = reason; };
    control->SetScaleMode(2);
    control->PlaceOnForm();
    control->LoadMovie(0, file);
    // Stops waiting on either a load or a failure report. The next line then fails with the reason
    // printed, instead of timing out.
    ASSERT_TRUE(RunUntil([&] { return loaded > 0 || !failure.empty(); }, 10000)) << "never loaded";
    ASSERT_EQ(failure, "");
    // The encoder's red is close to, not exactly, pure red.
    EXPECT_TRUE(RunUntil(
        [&] {
            const QColor c = holder->grab().toImage().pixelColor(32, 24);
            return c.red() > 200 && c.green() < 60 && c.blue() < 60;
        },
        5000));
}

TEST_F(QtMovieControl, AFileTheBackendCannotPlayNeverReportsLoaded) {
    const std::string file = dir / "garbage.swf";
    // Writes 4096 copies of a single byte, which is content no backend can play.
    std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a');
    auto control = plat::QtMovieControls()(holder.get());
    int loaded = 0;
    std::string failure;
    control->OnReadyStateChange = [&](int32_t state) { loaded += state == plat::kMovieLoaded; };
    control->OnFailure = [&](const std::string& reason) { failure = reason; };
    control->LoadMovie(0, file);
    // Waits for the control to be idle before the failure is checked.
    ASSERT_TRUE(RunUntil([&] { return !control->IsPlaying(); }, 10000));
    RunUntil([&] { return !failure.empty(); }, 2000); // late reports would come now
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(control->IsPlaying());
    EXPECT_NE(failure, "") << "the failure is reported";
}

} // namespace
