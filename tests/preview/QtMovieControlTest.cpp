// The Qt movie control with a real, generated movie: it reports itself loaded, plays, shows its
// frames on the form and stops at the end; a file the backend cannot play never reports loaded.
#include "platform/movie/QtMovieControl.h"
#include "platform/raster/GuiApp.h"
#include "tests/ini/TempFolder.h"
#include "tests/preview/SolidAvi.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

namespace {

using somnex::test::SolidAvi;

// Runs the event loop until Done or the deadline; false on the deadline.
bool RunUntil(const std::function<bool()>& Done, int Milliseconds) {
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    while (!Done()) {
        if (clock.elapsed() > Milliseconds) return false;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

class QtMovieControl : public testing::Test {
protected:
    void SetUp() override {
        plat::EnsureGuiApplication();
        holder = std::make_unique<QWidget>();
        holder->resize(64, 48);
        holder->show();
    }
    somnex::test::TempFolder dir;
    std::unique_ptr<QWidget> holder;
};

TEST_F(QtMovieControl, PlaysAGeneratedMovieToItsEndOnTheForm) {
    const std::string file = dir / "red.avi";
    std::ofstream(file, std::ios::binary) << SolidAvi(32, 24, 10, 25, 0, 0, 255);
    auto control = plat::QtMovieControls()(holder.get());
    int loaded = 0;
    control->OnReadyStateChange = [&](int32_t state) { loaded += state == plat::kMovieLoaded; };
    control->SetScaleMode(2);
    control->PlaceOnForm();
    control->LoadMovie(0, file);
    control->SetLoop(false);
    ASSERT_TRUE(RunUntil([&] { return loaded > 0; }, 10000)) << "never loaded";
    bool sawPlaying = false;
    bool sawRed = false;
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

TEST_F(QtMovieControl, AFileTheBackendCannotPlayNeverReportsLoaded) {
    const std::string file = dir / "garbage.swf";
    std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a');
    auto control = plat::QtMovieControls()(holder.get());
    int loaded = 0;
    control->OnReadyStateChange = [&](int32_t state) { loaded += state == plat::kMovieLoaded; };
    control->LoadMovie(0, file);
    ASSERT_TRUE(RunUntil([&] { return !control->IsPlaying(); }, 10000));
    RunUntil([] { return false; }, 200); // late reports would come now
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(control->IsPlaying());
}

} // namespace
