// The SWF player headless, with movies written by the test: it reports the movie loaded, shows
// its pixels, ends a movie that does not loop after its frames, scales as asked, and refuses
// broken files with a reason.
#include "platform/movie/MovieServer.h"
#include "platform/movie/RuffleMovieControl.h"
#include "platform/raster/GuiApp.h"
#include "tests/support/EventLoop.h"
#include "tests/support/SwfWriter.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

using somnex::test::SwfMovie;

namespace {

bool RunUntil(const std::function<bool()>& Done, int Milliseconds) {
    return somnex::test::RunEventsUntil(Done, Milliseconds);
}

class SwfPlayer : public testing::Test {
protected:
    void SetUp() override {
        if (!plat::HaveSwfPlayer())
            GTEST_SKIP() << "this build has no SWF player (no Qt WebEngine or no emulator files)";
        plat::EnsureGuiApplication();
        holder = std::make_unique<QWidget>();
        holder->resize(160, 120);
        holder->show();
    }
    // Loads a movie into a new control and waits for its report.
    std::unique_ptr<plat::MovieControl> Load(const std::string& Name, const std::string& Bytes,
                                             int32_t Scale = 0, bool Loop = false) {
        loaded = 0;
        failure.clear();
        const std::string file = dir / Name;
        std::ofstream(file, std::ios::binary) << Bytes;
        auto control = plat::RuffleMovieControls()(holder.get());
        control->OnReadyStateChange = [this](int32_t state) { loaded += state == plat::kMovieLoaded; };
        control->OnFailure = [this](const std::string& reason) { failure = reason; };
        control->SetMenu(false);
        control->SetBackgroundColor(-1);
        control->PlaceOnForm();
        control->SetScaleMode(Scale);
        control->LoadMovie(0, file);
        control->SetQuality(1);
        control->SetLoop(Loop);
        RunUntil([&] { return loaded > 0 || !failure.empty(); }, 20000);
        return control;
    }
    QImage Shot() { return holder->grab().toImage(); }

    somnex::test::TempFolder dir;
    std::unique_ptr<QWidget> holder;
    int loaded = 0;
    std::string failure;
};

TEST_F(SwfPlayer, ShowsTheBackgroundAndTheShapeOfAPlainAndACompressedMovie) {
    for (bool compressed : {false, true}) {
        // 160x120 movie: blue background, a red rectangle over its left half.
        auto control =
            Load(compressed ? "c.swf" : "f.swf",
                 SwfMovie(160, 120, 10, 0x0000FF, {{0, 0, 80, 120, 0xFF0000}}, compressed), 0, true);
        ASSERT_EQ(loaded, 1) << failure;
        EXPECT_TRUE(control->IsPlaying());
        EXPECT_TRUE(RunUntil(
            [&] {
                QImage shot = Shot();

                return shot.pixelColor(40, 60) == QColor(255, 0, 0) &&
                       shot.pixelColor(120, 60) == QColor(0, 0, 255);
            },
            15000))
            << compressed;
    }
}

TEST_F(SwfPlayer, AMovieThatDoesNotLoopEndsAfterItsFramesAndALoopingOneGoesOn) {
    // Two frames at 2 frames per second: one second.
    const std::string movie =
        SwfMovie(32, 24, 2, 0x000000, {{0, 0, 32, 24, 0xFF0000}, {0, 0, 32, 24, 0x00FF00}});
    for (bool loop : {false, true}) {
        auto control = Load("two.swf", movie, 0, loop);
        ASSERT_EQ(loaded, 1) << failure;
        QElapsedTimer clock;
        clock.start();
        const bool ended = RunUntil([&] { return !control->IsPlaying(); }, 2500);
        if (loop) {
            EXPECT_FALSE(ended) << "a looping movie stopped";
        } else {
            ASSERT_TRUE(ended) << "the movie never ended";
            EXPECT_GE(clock.elapsed(), 850);
            // Played again, it runs for another round.
            control->Play();
            EXPECT_TRUE(control->IsPlaying());
            EXPECT_TRUE(RunUntil([&] { return !control->IsPlaying(); }, 2500));
        }
    }
}

TEST_F(SwfPlayer, EachScaleModeGivesItsOwnPicture) {
    holder->resize(320, 240);
    // A wide stage, 160x60, with a red band over its left quarter on blue.
    const std::string movie = SwfMovie(160, 60, 10, 0x0000FF, {{0, 0, 40, 60, 0xFF0000}});
    struct Case {
        int32_t mode;
        bool a, b, c; // red at (40,120), (40,20), (100,120)
    };
    const Case cases[] = {
        {0, true, false, false},  // show all: the stage doubled, bands above and below
        {1, false, false, false}, // no border: four times, the red band cut away
        {2, true, true, false},   // exact fit: stretched to the whole view
        {3, false, false, true},  // no scale: the stage as it is, in the middle
    };
    for (const Case& c : cases) {
        auto control = Load("wide.swf", movie, c.mode, true);
        ASSERT_EQ(loaded, 1) << failure;
        auto red = [&](const QImage& shot, int x, int y) {
            return shot.pixelColor(x, y) == QColor(255, 0, 0);
        };
        QImage shot;
        const bool matched = RunUntil(
            [&] {
                shot = Shot();
                return red(shot, 40, 120) == c.a && red(shot, 40, 20) == c.b && red(shot, 100, 120) == c.c &&
                       shot.pixelColor(200, 120) != QColor(0, 0, 0);
            },
            15000);
        EXPECT_TRUE(matched) << "scale mode " << c.mode << ": " << red(shot, 40, 120) << red(shot, 40, 20)
                             << red(shot, 100, 120);
    }
}

TEST_F(SwfPlayer, ABrokenMovieFailsWithItsReasonAndNeverReportsLoaded) {
    std::string packed = SwfMovie(32, 24, 2, 0x000000, {{0, 0, 32, 24, 0xFF0000}}, true);
    for (size_t i = 12; i < packed.size(); ++i) packed[i] = char(packed[i] ^ 0x33);
    auto control = Load("broken.swf", packed);
    EXPECT_EQ(loaded, 0);
    EXPECT_NE(failure.find("damaged"), std::string::npos) << failure;
    EXPECT_FALSE(control->IsPlaying());
}

// The form behind the movie: it records the keys that reach it.
class KeyForm final : public QWidget {
public:
    std::vector<int> released;

protected:
    void keyReleaseEvent(QKeyEvent* e) override { released.push_back(e->key()); }
};

TEST_F(SwfPlayer, KeysReachTheFormAndTheFilterDecidesWhichClicksReachTheMovie) {
    auto form = std::make_unique<KeyForm>();
    form->resize(160, 120);
    form->show();
    holder.reset();
    const std::string file = dir / "keys.swf";
    std::ofstream(file, std::ios::binary) << SwfMovie(160, 120, 10, 0x0000FF, {{0, 0, 80, 120, 0xFF0000}});
    auto control = plat::RuffleMovieControls()(form.get());
    control->OnReadyStateChange = [this](int32_t state) { loaded += state == plat::kMovieLoaded; };
    std::vector<plat::MovieInput> seen;
    control->InputFilter = [&](plat::MovieInput input, int32_t, int32_t) {
        seen.push_back(input);
        return input == plat::MovieInput::RightDown;
    };
    control->PlaceOnForm();
    control->LoadMovie(0, file);
    ASSERT_TRUE(RunUntil([&] { return loaded > 0; }, 20000));
    QWidget* view = form->findChild<QWidget*>();
    ASSERT_NE(view, nullptr);
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
    EXPECT_EQ(form->released, std::vector<int>{Qt::Key_Escape});
    const QPointF at(20, 20);
    QMouseEvent right(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &right);
    QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    EXPECT_EQ(seen,
              (std::vector<plat::MovieInput>{plat::MovieInput::RightDown, plat::MovieInput::MouseMove}));
    control.reset();
    RunUntil([] { return false; }, 100); // the view goes after its control
}

} // namespace

namespace {

// The view is let through only to what the loopback server answers under its secret path: the
// page, the emulator and the movies on offer, never another host, port, scheme or path.
TEST_F(SwfPlayer, TheViewMayRequestOnlyWhatTheServerServes) {
    ASSERT_TRUE(plat::movie_server::Start());
    const QUrl page = plat::movie_server::PageUrl();
    const QUrl movie = plat::movie_server::Offer("/tmp/any.swf");
    EXPECT_TRUE(plat::movie_server::Serves(page));
    EXPECT_TRUE(plat::movie_server::Serves(movie));
    QUrl otherPort = page, otherPath = page, otherScheme = page;
    otherPort.setPort(page.port() == 1 ? 2 : 1);
    otherPath.setPath("/index.html");
    otherScheme.setScheme("https");
    for (const QUrl& url :
         {QUrl("http://example.com/x.swf"), QUrl("file:///etc/passwd"), otherPort, otherPath, otherScheme})
        EXPECT_FALSE(plat::movie_server::Serves(url)) << url.toString().toStdString();
    plat::movie_server::Withdraw(movie);
    EXPECT_TRUE(plat::movie_server::Serves(page));
}

} // namespace
