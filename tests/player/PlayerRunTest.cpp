// The packaged player as a person runs it: `./show.scr` headless, with --seconds and --capture.
#include "tests/player/PlayerFixture.h"
#include "tests/support/SolidAvi.h"
#include "tests/support/SwfWriter.h"

#include <QImage>

#include <fstream>
#include <unistd.h>

namespace playertest {
namespace {

class PlayerRun : public PlayerFixture {
protected:
    // The colour at (x, y) of a captured frame.
    static QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
    static bool Near(QRgb a, plat::Color c) {
        const int r = plat::RedOf(c), g = plat::GreenOf(c), b = plat::BlueOf(c);
        return std::abs(qRed(a) - r) < 24 && std::abs(qGreen(a) - g) < 24 && std::abs(qBlue(a) - b) < 24;
    }
    // Nothing of the player's may stay behind in its temporary place (the sound system may keep
    // its own things there).
    void ExpectNoLeftovers() {
        for (const auto& e : fs::directory_iterator(runtime))
            EXPECT_EQ(e.path().filename().string().rfind("somnex", 0), std::string::npos) << e.path();
    }
};

TEST_F(PlayerRun, ThePackageIsAProgramThatShowsItsFirstSlideScaledToTheScreen) {
    const std::string package = Compile(Project({{Red}, {Green}, {Blue}}));
    const std::string capture = dir / "frame.png";
    HostRun r = Run(package, "--seconds 1.5 --capture '" + capture + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    QImage frame(QString::fromStdString(capture));
    ASSERT_FALSE(frame.isNull());
    // The offscreen screen is 800 x 800: the 4:3 slide fills its width, the background the rest.
    ASSERT_EQ(frame.size(), QSize(800, 800));
    EXPECT_TRUE(Near(At(frame, 400, 400), Red)) << std::hex << At(frame, 400, 400);
    EXPECT_TRUE(Near(At(frame, 5, 105), Red));
    EXPECT_TRUE(Near(At(frame, 400, 95), plat::MakeColor(0, 0, 0)));
    ExpectNoLeftovers();
}

TEST_F(PlayerRun, AWindowShowsTheSlideAtTheWindowsSize) {
    const std::string package = Compile(Project({{Blue}}));
    const std::string capture = dir / "frame.png";
    HostRun r = Run(package, "--window --seconds 1 --capture '" + capture + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    QImage frame(QString::fromStdString(capture));
    ASSERT_EQ(frame.size(), QSize(800, 600));
    EXPECT_TRUE(Near(At(frame, 2, 2), Blue));
    EXPECT_TRUE(Near(At(frame, 797, 597), Blue));
}

TEST_F(PlayerRun, AnotherPackageIsPlayedByName) {
    const std::string package = Compile(Project({{Green}}));
    const std::string capture = dir / "frame.png";
    HostRun r = Run(SOMNEX_PLAYER_PATH, "'" + package + "' --seconds 1 --capture '" + capture + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Near(At(QImage(QString::fromStdString(capture)), 400, 400), Green));
}

TEST_F(PlayerRun, InfoDescribesTheShowWithoutOpeningAWindow) {
    const std::string package = Compile(Project({{Red}, {Green}}, {Tune("a.wav", 0.2)}, [](auto& p) {
        p.ImageSetting.OrderMode = 1;
        p.MusicSetting.IsLoop = true;
    }));
    for (const char* option : {"--info", "-c"}) {
        HostRun r = Run(package, option);
        ASSERT_EQ(r.status, 0) << r.err;
        for (const char* line :
             {"Name                  Harbour\n", "Author                Ada\n", "Pictures              2\n",
              "Music                 1\n", "Movies                0\n", "Build size            160x120\n",
              "Mouse sensitivity     40\n", "Order mode            1\n", "Loop                  yes\n"})
            EXPECT_NE(r.out.find(line), std::string::npos) << line << "in\n" << r.out;
    }
    ExpectNoLeftovers();
}

TEST_F(PlayerRun, AFlashPackagePlaysItsMovieThroughTheMovieControl) {
    const std::string movie = dir / "red.avi";
    somnex::test::WriteFile(movie, somnex::test::SolidAvi(64, 48, 250, 25, 0, 0, 255));
    const std::string package = Compile(FlashProject({movie}), "movies.scr");
    HostRun info = Run(package, "--info");
    EXPECT_NE(info.out.find("Movies                1\n"), std::string::npos) << info.out;
    const std::string capture = dir / "frame.png";
    // Under the leak checker: a media plugin the framework has unloaded by the end leaks a few
    // bytes that no suppression can name; the slideshow runs check the player's own leaks.
    HostRun r = Run(package, "--window --seconds 5 --capture '" + capture + "'",
                    "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\"");
    ASSERT_EQ(r.status, 0) << r.err;
    QImage frame(QString::fromStdString(capture));
    ASSERT_EQ(frame.size(), QSize(800, 600));
    EXPECT_TRUE(Near(At(frame, 400, 300), plat::MakeColor(255, 0, 0))) << std::hex << At(frame, 400, 300);
    ExpectNoLeftovers();
}

TEST_F(PlayerRun, InstallScreensaverCopiesThePackageAndPrintsItsXScreenSaverLine) {
    const std::string package = Compile(Project({{Red}}), "harbour.scr");
    const fs::path data = fs::path(dir.Dir()) / "data";
    HostRun r =
        hosttest::RunHost(SOMNEX_HOST_PATH, fs::path(dir.Dir()), "install-screensaver '" + package + "'",
                          "XDG_DATA_HOME='" + data.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path installed = data / "somnex" / "screensavers" / "harbour.scr";
    EXPECT_EQ(somnex::test::ReadFile(installed.string()), somnex::test::ReadFile(package));
    EXPECT_EQ(::access(installed.c_str(), X_OK), 0);
    EXPECT_NE(r.out.find("\"harbour\" " + installed.string() + " -root \\n\\\n"), std::string::npos) << r.out;
    // Nothing but the package is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(installed.parent_path()), fs::directory_iterator()), 1);

    const std::string dataOnly = dir / "data-only.scr";
    somnex::test::WriteFile(dataOnly, "not a program");
    r = hosttest::RunHost(SOMNEX_HOST_PATH, fs::path(dir.Dir()), "install-screensaver '" + dataOnly + "'",
                          "XDG_DATA_HOME='" + data.string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("holds no player"), std::string::npos) << r.err;
}

// --- exit status and bad input ---

TEST_F(PlayerRun, BadArgumentsExitWithTwoAndOneLine) {
    const std::string package = Compile(Project({{Red}}));
    struct Case {
        const char* args;
        const char* message;
    };
    for (const Case& c :
         {Case{"--seconds", "--seconds needs a value"},
          Case{"--seconds -1", "--seconds needs a number of seconds"},
          Case{"--window-id nothing", "needs a window id"}, Case{"-p 0", "needs a window id"},
          Case{"--frobnicate", "unknown option --frobnicate"}, Case{"--window --root", "cannot be combined"},
          Case{"a.scr b.scr", "only one PACKAGE"}}) {
        HostRun r = Run(package, c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    HostRun help = Run(package, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--window-id ID"), std::string::npos);
}

TEST_F(PlayerRun, AFileThatCannotBePlayedExitsWithOneAndOneLine) {
    const std::string package = Compile(Project({{Red}, {Green}}));
    const std::string bytes = somnex::test::ReadFile(package);
    const size_t size = bytes.size();
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const size_t count = size_t(uint8_t(bytes[size - 4])); // a player, the settings, two libraries
    ASSERT_EQ(count, 4u);
    const size_t directory = size - 4 - 264 * count;
    std::string badCount = bytes;
    badCount[size - 1] = 0x40; // a member count far beyond the file
    std::string badOffset = bytes;
    badOffset[directory + 264 + 256 + 3] = 0x7F; // member 1's offset outside the file
    std::string noParams = bytes;
    // Member 1's name (Params.dat) changed: the package has no parameter database.
    noParams[directory + 264 + 1] = 'X';
    std::string badParams = bytes;
    // The parameter database's first page (right after the player) overwritten.
    const size_t player = somnex::test::ReadFile(SOMNEX_PLAYER_PATH).size();
    for (size_t i = player; i < player + 100; ++i) badParams[i] = char(0xA5);
    for (const Case& c :
         {Case{"text.scr", "just some text", "is damaged"},
          Case{"short.scr", bytes.substr(0, size / 2), "is damaged"},
          Case{"count.scr", badCount, "is damaged"}, Case{"offset.scr", badOffset, "is damaged"},
          Case{"noparams.scr", noParams, "holds no parameter database"},
          Case{"badparams.scr", badParams, "parameter database cannot be read"}}) {
        const std::string file = dir / c.name;
        somnex::test::WriteFile(file, c.bytes);
        HostRun r = Run(SOMNEX_PLAYER_PATH, "'" + file + "' --seconds 1");
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    HostRun missing = Run(SOMNEX_PLAYER_PATH, "'" + (dir / "none.scr") + "'");
    EXPECT_EQ(missing.status, 1);
    // The player on its own has no show in it.
    HostRun bare = Run(SOMNEX_PLAYER_PATH, "--seconds 1");
    EXPECT_EQ(bare.status, 1);
    EXPECT_NE(bare.err.find("holds no screensaver"), std::string::npos) << bare.err;
    ExpectNoLeftovers();
}

// A copy on a machine where nothing of this project is installed: no build tree, no registry,
// no library path.
TEST_F(PlayerRun, ACopyInAFreshFolderPlaysWithoutTheBuildTree) {
    const std::string package = Compile(Project({{Blue}}));
    const fs::path fresh = fs::path(dir.Dir()) / "elsewhere";
    fs::create_directories(fresh / "home");
    fs::copy_file(package, fresh / "copy.scr");
    fs::permissions(fresh / "copy.scr", fs::perms::owner_exec, fs::perm_options::add);
    const std::string capture = (fresh / "frame.png").string();
    HostRun r = hosttest::RunHost("env", fs::path(dir.Dir()),
                                  "-i PATH=/usr/bin:/bin HOME='" + (fresh / "home").string() +
                                      "' QT_QPA_PLATFORM=offscreen '" + (fresh / "copy.scr").string() +
                                      "' --seconds 1 --capture '" + capture + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(capture));
    // Nothing it needs comes from this project's build.
    HostRun libs = hosttest::RunHost("ldd", fs::path(dir.Dir()), "'" + (fresh / "copy.scr").string() + "'");
    EXPECT_EQ(libs.out.find("not found"), std::string::npos) << libs.out;
    EXPECT_EQ(libs.out.find(SOMNEX_BUILD_DIR), std::string::npos) << libs.out;
}

// The emulator travels inside the player: an SWF package copied to a fresh folder plays there,
// and the player never reads this build (strace names every file it or its web engine touches).
TEST_F(PlayerRun, AnSwfPackagePlaysWithTheEmulatorThePlayerCarries) {
#ifdef SOMNEX_NO_SWF_PLAYER
    GTEST_SKIP() << "this build has no SWF player (no Qt WebEngine)";
#endif
    // Blue background, red left half: in the 800 x 600 window the left half is red.
    const std::string movie = dir / "half.swf";
    somnex::test::WriteFile(movie,
                            somnex::test::SwfMovie(160, 120, 10, 0x0000FF, {{0, 0, 80, 120, 0xFF0000}}));
    const std::string package = Compile(FlashProject({movie}), "movies.scr");
    const fs::path fresh = fs::path(dir.Dir()) / "elsewhere";
    fs::create_directories(fresh / "home");
    fs::copy_file(package, fresh / "copy.scr");
    fs::permissions(fresh / "copy.scr", fs::perms::owner_exec, fs::perm_options::add);
    const std::string capture = (fresh / "frame.png").string(), trace = (fresh / "files.trace").string();
    const bool traced = fs::exists("/usr/bin/strace");
    HostRun r = hosttest::RunHost(
        "env", fs::path(dir.Dir()),
        // A sanitizer build's leak check cannot run under strace; other builds ignore the setting.
        "-i PATH=/usr/bin:/bin HOME='" + (fresh / "home").string() +
            "' QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 " +
            (traced ? "/usr/bin/strace -f -qq -e trace=%file -o '" + trace + "' " : "") + "'" +
            (fresh / "copy.scr").string() + "' --window --seconds 10 --capture '" + capture + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    QImage frame(QString::fromStdString(capture));
    ASSERT_EQ(frame.size(), QSize(800, 600));
    EXPECT_TRUE(Near(At(frame, 200, 300), plat::MakeColor(255, 0, 0))) << std::hex << At(frame, 200, 300);
    EXPECT_TRUE(Near(At(frame, 600, 300), plat::MakeColor(0, 0, 255))) << std::hex << At(frame, 600, 300);
    if (!traced) GTEST_SKIP() << "strace is not installed: not checked that the build stays unread";
    std::ifstream in(trace);
    std::string line;
    bool sawThePackage = false;
    while (std::getline(in, line)) {
        sawThePackage = sawThePackage || line.find("copy.scr") != std::string::npos;
        EXPECT_EQ(line.find(SOMNEX_BUILD_DIR), std::string::npos) << line;
        EXPECT_EQ(line.find("ruffle.js"), std::string::npos) << line;
    }
    EXPECT_TRUE(sawThePackage) << "the trace is not of the player's run";
}

// The player is packed into every package.
TEST_F(PlayerRun, TheStrippedPlayerIsUnderTenMegabytes) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer build's player carries its instrumentation";
#endif
    const std::string copy = dir / "player";
    HostRun r = hosttest::RunHost("strip", fs::path(dir.Dir()), "-o '" + copy + "' '" SOMNEX_PLAYER_PATH "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_LT(fs::file_size(copy), 10'000'000u);
}

} // namespace
} // namespace playertest

namespace playertest {
namespace {

// XScreenSaver's two ways to run a hack, under Xvfb: the window named on the command line, and
// -root with the window in $XSCREENSAVER_WINDOW.
TEST_F(PlayerRun, UnderXvfbItDrawsIntoAnotherProgramsWindow) {
    if (!fs::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string package = Compile(Project({{Green}}));
    for (const char* how : {"window-id", "root"}) {
        const std::string capture = dir / (std::string(how) + ".png");
        HostRun r = hosttest::RunHost("xvfb-run", fs::path(dir.Dir()),
                                      hosttest::XvfbRunOptions("-screen 0 640x480x24") +
                                          " '" X_WINDOW_HOST_PATH "' '" + package + "' " + how +
                                          " --seconds 1.5 --capture '" + capture + "'",
                                      "XDG_RUNTIME_DIR='" + runtime.string() +
                                          "' QT_QPA_PLATFORM=xcb SOMNEX_UI=auto"
                                          // The keymap library over-reads a string while Qt connects, and
                                          // the bus library's leaks need a full stack to be suppressed.
                                          " ASAN_OPTIONS=\"${ASAN_OPTIONS}:strict_string_checks=0:"
                                          "fast_unwind_on_malloc=0\"");
        ASSERT_EQ(r.status, 0) << how << ": " << r.err;
        QImage frame(QString::fromStdString(capture));
        ASSERT_EQ(frame.size(), QSize(320, 240)) << how;
        const QRgb centre = frame.pixel(160, 120) & 0xFFFFFF;
        EXPECT_TRUE(qGreen(centre) > 150 && qRed(centre) < 60) << how << " " << std::hex << centre;
    }
}

// The XScreenSaver daemon itself runs the package as a hack: the line `install-screensaver` prints,
// in a private ~/.xscreensaver, activated at once. The daemon refuses to run as root, so a root
// test runs it as nobody.
TEST_F(PlayerRun, TheXScreenSaverDaemonRunsThePackageAsAHack) {
    for (const char* tool : {"/usr/bin/xvfb-run", "/usr/bin/xscreensaver", "/usr/bin/xscreensaver-command"})
        if (!fs::exists(tool)) GTEST_SKIP() << tool << " is not installed";
    const bool root = ::geteuid() == 0;
    if (root && !fs::exists("/usr/sbin/runuser")) GTEST_SKIP() << "runuser is not installed";
    const std::string package = Compile(Project({{Green}}));
    // Everything the daemon's user needs to reach: the package, its home, the capture.
    const fs::path home = fs::path(dir.Dir()) / "home";
    fs::create_directories(home);
    for (const fs::path& p : {fs::path(dir.Dir()), home, runtime})
        fs::permissions(p, fs::perms::all, fs::perm_options::replace);
    fs::permissions(package, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    const std::string capture = (home / "frame.png").string(), log = (home / "daemon.log").string();
    std::ofstream(home / ".xscreensaver")
        << "timeout: 0:30:00\nlock: False\nmode: one\nselected: 0\n"
           "splash: False\nfade: False\nunfade: False\nprograms: \\\n"
           "  \"show\" "
        << package << " -root --seconds 1 --capture " << capture << " \\n\\\n\n";
    const std::string as = root ? "runuser -u nobody -- " : "";
    const std::string user =
        as + "env HOME='" + home.string() + "' XDG_RUNTIME_DIR='" + runtime.string() + "' ";
    // Waits for an outside daemon, with one deadline for its start, the activation and the frame:
    // on a loaded machine the daemon can take many seconds before it answers. The daemon is
    // stopped on every path.
    const std::string script = (home / "run.sh").string();
    std::ofstream(script) << "set -u\n"
                          << user << "xscreensaver -no-splash -verbose >'" << log << "' 2>&1 &\n"
                          << "daemon=$!\ntrap 'kill $daemon 2>/dev/null; wait' EXIT\n"
                          << "activated=no\n"
                          << "for i in $(seq 900); do\n"
                          << "  [ -s '" << capture << "' ] && exit 0\n"
                          << "  [ $activated = no ] && " << user
                          << "xscreensaver-command -activate >/dev/null 2>&1 && activated=yes\n"
                          << "  sleep 0.1\n"
                          << "done\n"
                          << "echo \"no frame; activated: $activated\" >&2\n"
                          << "exit 1\n";
    HostRun r =
        hosttest::RunHost("xvfb-run", fs::path(dir.Dir()),
                          hosttest::XvfbRunOptions("-screen 0 640x480x24 -ac") + " bash '" + script + "'");
    ASSERT_EQ(r.status, 0) << r.err << somnex::test::ReadFile(log);
    EXPECT_NE(somnex::test::ReadFile(log).find("show.scr"), std::string::npos);
    QImage frame(QString::fromStdString(capture));
    ASSERT_EQ(frame.size(), QSize(640, 480));
    EXPECT_TRUE(Near(At(frame, 320, 240), Green)) << std::hex << At(frame, 320, 240);
}

} // namespace
} // namespace playertest
