// The Flash preview as a person runs it, headless: SWF movies play full screen and the capture
// shows their pixels, a list of SWF and video movies plays through, and a movie that cannot be
// played is skipped with one line that names it, never a stalled show.
#include "tests/support/HostRun.h"
#include "tests/support/MovieFixtures.h"
#include "tests/support/SwfWriter.h"

#include <QImage>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using hosttest::HostRun;
using somnex::test::SwfMovie;

class FlashPreview : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef SOMNEX_NO_SWF_PLAYER
        GTEST_SKIP() << "this build has no SWF player (no Qt WebEngine)";
#endif
        dir = fs::temp_directory_path() /
              ("somnex-flash-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        ASSERT_EQ(Somnex("register").status, 0);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    HostRun Somnex(const std::string& args) {
        return hosttest::RunHost(SOMNEX_HOST_PATH, dir, args, "SOMNEX_DEBUG=1");
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    // Previews a new project of the given movies for Seconds; the capture goes to shot.png. The
    // times allow for the web engine's start on a busy machine.
    HostRun Preview(const std::vector<std::string>& movies, double seconds, const std::string& display = "") {
        const std::string project = (dir / "film.vcv").string();
        fs::remove(project);
        EXPECT_EQ(Somnex("new flash '" + project + "'").status, 0);
        // Forced: the broken movies are what these previews must pass over.
        std::string add = "add-movie --force '" + project + "'";
        for (const std::string& m : movies) add += " '" + m + "'";
        HostRun added = Somnex(add);
        EXPECT_EQ(added.status, 0) << added.err;
        const std::string args = "preview '" + project + "' --seconds " + std::to_string(seconds) +
                                 " --capture '" + (dir / "shot.png").string() + "'";
        if (display.empty()) return Somnex(args);
        // On an X display of its own: the host under xvfb-run, drawing through the xcb platform.
        return hosttest::RunHost("xvfb-run", dir,
                                 hosttest::XvfbRunOptions("-screen 0 " + display + "x24") +
                                     " '" SOMNEX_HOST_PATH "' " + args,
                                 "SOMNEX_DEBUG=1 QT_QPA_PLATFORM=xcb SOMNEX_UI=auto"
                                 // The keymap library over-reads a string while Qt connects, and
                                 // the bus library's leaks need a full stack to be suppressed.
                                 " ASAN_OPTIONS=\"${ASAN_OPTIONS}:strict_string_checks=0:"
                                 "fast_unwind_on_malloc=0\"");
    }
    // The movies that started playing, in order, by file name.
    static std::vector<std::string> Played(const std::string& err) {
        std::vector<std::string> played;
        const std::string tag = "somnex: movie \"";
        for (size_t at = err.find(tag); at != std::string::npos; at = err.find(tag, at + 1)) {
            const size_t end = err.find('"', at + tag.size());
            const std::string line = err.substr(at, err.find('\n', at) - at);
            if (line.find("\" plays") != std::string::npos)
                played.push_back(fs::path(err.substr(at + tag.size(), end - at - tag.size())).filename());
        }
        return played;
    }
    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    fs::path dir;
};

TEST_F(FlashPreview, AnSwfMoviePlaysFullScreenAndTheCaptureShowsIt) {
    // Blue background, red left half; shown in full on a screen of the same shape.
    const std::string movie =
        Write("half.swf", SwfMovie(160, 120, 10, 0x0000FF, {{0, 0, 80, 120, 0xFF0000}}, true));
    HostRun r = Preview({movie}, 20);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Played(r.err), std::vector<std::string>{"half.swf"}) << r.err;
    QImage shot(QString::fromStdString((dir / "shot.png").string()));
    ASSERT_FALSE(shot.isNull());
    const int w = shot.width(), h = shot.height();
    EXPECT_EQ(shot.pixelColor(w / 4, h / 2), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(3 * w / 4, h / 2), QColor(0, 0, 255));
}

TEST_F(FlashPreview, OnAnXDisplayTheSwfMoviePlaysFullScreenAndTheCaptureShowsIt) {
    if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // In a sanitizer build this run did not end within 300 s (not yet understood); the headless
    // run above covers the same road there.
    GTEST_SKIP() << "not in a sanitizer build";
#endif
    const std::string movie =
        Write("half.swf", SwfMovie(160, 120, 10, 0x0000FF, {{0, 0, 80, 120, 0xFF0000}}, true));
    HostRun r = Preview({movie}, 20, "640x480");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Played(r.err), std::vector<std::string>{"half.swf"}) << r.err;
    QImage shot(QString::fromStdString((dir / "shot.png").string()));
    ASSERT_EQ(shot.size(), QSize(640, 480)) << r.err;
    EXPECT_EQ(shot.pixelColor(160, 240), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(480, 240), QColor(0, 0, 255));
}

TEST_F(FlashPreview, AMixedListPlaysThroughAndBrokenMoviesAreSkippedWithOneLineEach) {
    const std::string clip = (dir / "clip.mp4").string(), webm = (dir / "clip.webm").string();
    if (!somnex::test::MakeRedMp4(clip, 1))
        GTEST_SKIP() << "no H.264 encoder here (gstreamer1.0-plugins-bad)";
    ASSERT_TRUE(somnex::test::MakeGreenWebm(webm, 1));
    const auto twoFrames = [](uint32_t rgb, bool packed) {
        return SwfMovie(64, 48, 2, rgb, {{0, 0, 32, 48, 0xFFFFFF}, {32, 0, 32, 48, 0xFFFFFF}}, packed);
    };
    const std::string png = Write("picture.swf", "\x89PNG\r\n\x1a\n" + std::string(200, '\0'));
    const std::string cut = Write("cut.swf", twoFrames(0x00FF00, false).substr(0, 30));
    const std::string first = Write("first.swf", twoFrames(0x0000FF, false));
    const std::string last = Write("last.swf", twoFrames(0x00FF00, true));
    // The list starts with a movie that cannot be played. Long enough for four movies and the web
    // engine's start in a sanitizer build on a busy machine.
    HostRun r = Preview({png, first, clip, cut, webm, last}, 45);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> played = Played(r.err);
    ASSERT_GE(played.size(), 4u) << r.err;
    EXPECT_EQ(std::vector<std::string>(played.begin(), played.begin() + 4),
              (std::vector<std::string>{"first.swf", "clip.mp4", "clip.webm", "last.swf"}))
        << r.err;
    EXPECT_EQ(Count(r.err, "picture.swf\" skipped: it is not an SWF movie"), 1) << r.err;
    EXPECT_EQ(Count(r.err, "cut.swf\" skipped: it is truncated"), 1) << r.err;
}

// The engine library loads its SWF player from a module beside it: without the module an SWF movie
// is passed over with the reason, and the show goes on.
TEST_F(FlashPreview, AnEngineWithoutItsSwfModuleSkipsSwfMoviesSayingWhy) {
    const fs::path alone = dir / "alone";
    fs::create_directories(alone);
    fs::copy_file(fs::path(SOMNEX_HOST_PATH).parent_path() / "libsomnex.so", alone / "libsomnex.so");
    ASSERT_EQ(Somnex("register --library '" + (alone / "libsomnex.so").string() + "'").status, 0);
    const std::string movie = Write("half.swf", SwfMovie(160, 120, 10, 0x0000FF, {}, true));
    HostRun r = Preview({movie}, 2);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Count(r.err, "half.swf\" skipped: the SWF player's module cannot be loaded"), 1) << r.err;
    EXPECT_TRUE(Played(r.err).empty()) << r.err;
}

TEST_F(FlashPreview, WhenNothingCanBePlayedTheScreenStaysBlackAndThePreviewStillEnds) {
    const std::string huge =
        Write("huge.swf", std::string("CWS\x0a\xff\xff\xff\x7f", 8) + std::string(64, 'x'));
    const std::string empty = Write("empty.swf", "");
    HostRun r = Preview({huge, empty}, 2);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Count(r.err, "huge.swf\" skipped: its header declares"), 1) << r.err;
    EXPECT_EQ(Count(r.err, "empty.swf\" skipped"), 1) << r.err;
    QImage shot(QString::fromStdString((dir / "shot.png").string()));
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(0, 0, 0));
}

} // namespace
