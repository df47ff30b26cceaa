// The preview's slideshow and Flash forms fed from a real package, on a virtual clock: what the
// package holds reaches the show in the right order, with each picture's own options.
#include "engine/core/SharedRandom.h"
#include "engine/preview/PreviewFlags.h"
#include "engine/preview/PreviewHelpers.h"
#include "player/PackageForms.h"
#include "tests/engine/preview/PreviewFakes.h"
#include "tests/player/PlayerFixture.h"
#include "tests/support/SolidAvi.h"

#include <algorithm>
#include <set>

namespace playertest {
namespace {

using namespace somnex;
using namespace somnex::test;

// Each test compiles a real package with PlayerFixture, then plays it through PackageSlideshow on
// FakeSystem, whose virtual clock, fake screen, media log and stage record are what the tests
// read.
class PackageSource : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Preview flags and the shared random seed are reset so random order gives the same
        // sequence in every run.
        ThePreviewFlags() = {};
        TheRandom().SetSeed(7);
        // temp is the private folder passed to PackageShow, where song copies and the splash sound
        // appear; it must exist before Start.
        fs::create_directories(temp);
    }
    void TearDown() override {
        // The form is removed from the display manager before it is destroyed so the manager is
        // not left pointing at a freed form. Tests also call TearDown themselves to start a second
        // show in the same fixture.
        TheMultiDisplayManager().ForgetPreviewForm(form.get());
        form.reset();
    }

    // Builds the show in a fixed sequence: create the form, register it as the preview form, set
    // the run mode (1 with a password, 0 without), load the package, show and activate. The
    // message callbacks answer every box with 7 and ignore notices.
    TFrmPcvEnginePreview& Start(const std::string& package, bool password = false) {
        show = std::make_unique<player::PackageShow>(package, temp.string() + "/");
        TPreviewMessages messages{[](const std::string&, uint32_t) { return 7; },
                                  [](const std::string&, uint32_t) {}};
        form = std::make_unique<player::PackageSlideshow>(sys.services, sys.window, std::move(messages),
                                                          sys.slideshow.Parts(), *show, password);
        form->FormCreate();
        TheMultiDisplayManager().SetPreviewForm(form.get());
        form->SetRunMode(password ? 1 : 0);
        form->LoadProject(package);
        form->FormShow();
        form->FormActivate();
        return *form;
    }
    void Advance(int64_t ms) { sys.slideshow.clock.Advance(ms); }
    // The colour names of the pictures shown, in order.
    std::string ShownNames() const {
        std::string names;
        for (const somnex::test::Shown& s : sys.slideshow.screen->shown) names += Name(s.picture);
        return names;
    }
    // Classifies a shown colour with wide margins, so a picture that comes back through JPEG with
    // shifted values still reads as its colour. For example, Red (220, 0, 0) passes r > 150 with g
    // and b under 60; anything unmatched is '?'.
    static char Name(uint32_t c) {
        const int r = plat::RedOf(c), g = plat::GreenOf(c), b = plat::BlueOf(c);
        if (r > 150 && g < 60 && b < 60) return 'R';
        if (g > 150 && r < 60 && b < 60) return 'G';
        if (b > 150 && r < 60 && g < 60) return 'B';
        return '?';
    }

    // A folder under the fixture's temp folder, kept apart from the project and package files.
    fs::path temp = fs::path(dir.Dir()) / "private";
    FakeSystem sys;
    std::unique_ptr<player::PackageShow> show;
    std::unique_ptr<player::PackageSlideshow> form;
};

TEST_F(PackageSource, PicturesComeInListOrderAndAreFittedToTheScreen) {
    // A 160x120 picture fitted to a 320x320 screen keeps its 4:3 shape, giving 320 by 240.
    sys.slideshow.width = 320;
    sys.slideshow.height = 320;
    Start(Compile(Project({{Red}, {Green}, {Blue}})));
    // Long enough for four pictures, so the list must wrap from blue back to red.
    Advance(4 * 5400);
    EXPECT_EQ(ShownNames().substr(0, 4), "RGBR");
    EXPECT_EQ(sys.slideshow.screen->pictureSize, std::make_pair(320, 240));
}

TEST_F(PackageSource, ADamagedPictureIsPassedOverAndTheShowGoesOn) {
    const std::string package = Compile(Project({{Red}, {Green}, {Blue}}));
    // The pictures are stored as they are: the second JPEG of the package loses its frame header.
    std::string bytes = ReadFile(package);
    // The package begins with the player binary, so the search for pictures starts past its size
    // to skip marker bytes inside the player.
    const size_t player = ReadFile(SOMNEX_PLAYER_PATH).size();
    // FF D8 FF is the JPEG start marker; the second match is the second picture, green.
    size_t first = bytes.find("\xFF\xD8\xFF", player), second = bytes.find("\xFF\xD8\xFF", first + 3);
    ASSERT_NE(second, std::string::npos);
    // Zeroing bytes 2 to 599 after the marker wrecks green's headers while keeping every size and
    // offset in the package unchanged.
    std::fill(bytes.begin() + std::ptrdiff_t(second) + 2, bytes.begin() + std::ptrdiff_t(second) + 600, '\0');
    WriteFile(package, bytes);
    Start(package);
    Advance(4 * 5400);
    const std::string shown = ShownNames();
    EXPECT_EQ(shown.substr(0, 1), "R") << shown;
    EXPECT_EQ(shown.find('G'), std::string::npos) << shown;
    EXPECT_NE(shown.find('B'), std::string::npos) << shown;
}

TEST_F(PackageSource, RandomOrderShowsEveryPictureOncePerCycle) {
    // OrderMode 1 gives random order; the seed set in SetUp fixes which one.
    Start(Compile(Project({{Red}, {Green}, {Blue}}, {}, [](auto& p) { p.ImageSetting.OrderMode = 1; })));
    Advance(6 * 5400);
    const std::string shown = ShownNames();
    ASSERT_GE(shown.size(), 6u);
    // Each block of three must hold all three colours, in any order within it.
    EXPECT_EQ(std::set<char>(shown.begin(), shown.begin() + 3), (std::set<char>{'R', 'G', 'B'})) << shown;
    EXPECT_EQ(std::set<char>(shown.begin() + 3, shown.begin() + 6), (std::set<char>{'R', 'G', 'B'})) << shown;
}

TEST_F(PackageSource, APicturesOwnIntervalAndEffectComeFromThePackage) {
    // The second picture stays 9 s and comes in with effect 12 in steps of 3, 20 ms apart.
    Start(Compile(Project({{Red}, {Green, 9, 11, 3, 20}, {Blue}})));
    Advance(30000);
    const std::vector<somnex::test::Shown>& shown = sys.slideshow.screen->shown;
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(Name(shown[1].picture), 'G');
    EXPECT_EQ(shown[1].style, 11);
    EXPECT_EQ(shown[1].step, 3);
    EXPECT_EQ(shown[1].delay, 20);
    EXPECT_EQ(shown[0].style, 1); // the show's own custom effect
    // Subtracting the two stays cancels whatever both share, leaving green's own 9 s against the
    // show's interval: 4000 ms.
    const int64_t greenStays = shown[2].at - shown[1].at, redStays = shown[1].at - shown[0].at;
    EXPECT_EQ(greenStays - redStays, 4000);
}

// The package's mouse sensitivity (40 here) is how far the mouse may move; a key always ends it.
TEST_F(PackageSource, TheMouseEndsTheShowBeyondThePackagesSensitivity) {
    Start(Compile(Project({{Red}})));
    const plat::ScreenPoint at = TheMouseMeasure().Point(); // where the cursor was when the show began
    form->MouseMove(at.X + 30, at.Y - 30);                  // within 40 of that point
    form->MouseMove(at.X + 60, at.Y);                       // within 40 of the last one
    EXPECT_EQ(sys.stage.closeRequests, 0);
    // 41 from the last point, just past the sensitivity of 40, so the show asks to close exactly
    // once.
    form->MouseMove(at.X + 101, at.Y);
    EXPECT_EQ(sys.stage.closeRequests, 1);
}

TEST_F(PackageSource, WithThePasswordClosingAsksForItWhateverTheDesktopSettings) {
    // The fake library refuses the first key's password, so the show stays; once it accepts, the
    // second key closes it.
    sys.stage.library = PasswordLib::Wrong;
    Start(Compile(Project({{Red}})), true);
    form->FormKeyUp('A');
    EXPECT_EQ(sys.stage.verifyCalls, 1);
    // Each "closed" entry in the stage log is one real close of the show.
    EXPECT_EQ(std::count(sys.stage.log.begin(), sys.stage.log.end(), "closed"), 0);
    sys.stage.library = PasswordLib::Right;
    form->FormKeyUp('A');
    EXPECT_EQ(std::count(sys.stage.log.begin(), sys.stage.log.end(), "closed"), 1);
}

TEST_F(PackageSource, SongsPlayInOrderFromPrivateCopiesOneAtATime) {
    const std::string a = Tune("a.wav", 0.2), b = Tune("b.wav", 0.3);
    // The fake player plays the private copies for one second each.
    sys.slideshow.lengths[(temp / "0-a.wav").string()] = 1000;
    sys.slideshow.lengths[(temp / "1-b.wav").string()] = 1000;
    // The project lists a then b, so the copies are named 0-a.wav and 1-b.wav by their list index.
    Start(Compile(Project({{Red}}, {a, b})));
    Advance(5000);
    std::vector<std::string> opened;
    for (const std::string& line : sys.slideshow.media->Log)
        if (line.rfind("open ", 0) == 0) opened.push_back(line.substr(5));
    ASSERT_GE(opened.size(), 2u);
    EXPECT_EQ(fs::path(opened[0]).filename(), "0-a.wav");
    EXPECT_EQ(fs::path(opened[1]).filename(), "1-b.wav");
    EXPECT_EQ(fs::path(opened[1]).parent_path(), temp);
    EXPECT_EQ(ReadFile(opened[1]), ReadFile(b));
    // The previous song's copy is deleted once the next one opens, so only one copy exists at a
    // time.
    EXPECT_FALSE(fs::exists(opened[0])) << "the song before is removed";
}

TEST_F(PackageSource, TheSplashComesFirstWithItsEffectAndSoundThenTheShow) {
    const std::string splash = Solid("splash.bmp", Blue), hello = Tune("hello.wav", 0.2);
    Start(Compile(Project({{Red}}, {}, [&](auto& p) { p.SplashScreen = {true, splash, 118, 2, hello}; })));
    // The sound comes out of the package into the private folder.
    const std::string sound = show->Slideshow().SplashScreen.SplashScreenSound;
    ASSERT_EQ(fs::path(sound).parent_path(), temp);
    EXPECT_EQ(ReadFile(sound), ReadFile(hello));
    Advance(10000);
    const std::vector<somnex::test::Shown>& shown = sys.slideshow.screen->shown;
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(Name(shown[0].picture), 'B');
    // The splash keeps its own effect, 118, rather than the show's effect.
    EXPECT_EQ(shown[0].style, 118);
    EXPECT_EQ(Name(shown[1].picture), 'R');
    EXPECT_GE(shown[1].at - shown[0].at, 2000) << "the splash stays its two seconds";
    EXPECT_NE(std::find(sys.slideshow.media->Log.begin(), sys.slideshow.media->Log.end(), "open " + sound),
              sys.slideshow.media->Log.end());
}

TEST_F(PackageSource, ClearOldImageBringsEachPictureInOverTheBackground) {
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear);
        // TearDown and a null screen restart the show for each setting, so the shown list starts
        // empty.
        TearDown();
        sys.slideshow.screen = nullptr;
        Start(Compile(Project({{Red}, {Green}}, {}, [&](auto& p) { p.ImageSetting.ClearOldImage = clear; })));
        Advance(3 * 5400);
        const std::vector<somnex::test::Shown>& shown = sys.slideshow.screen->shown;
        ASSERT_GE(shown.size(), 3u);
        // From the second picture on, clearedBefore must match the setting; the first picture is
        // not checked.
        for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i].clearedBefore, clear) << i;
    }
}

// Songs of 1 s: the pictures wait for a song's start or end when the package says so.
TEST_F(PackageSource, PicturesComeWithTheSongsWhenTheIntervalModeSaysSo) {
    const std::string a = Tune("a.wav", 0.2), b = Tune("b.wav", 0.2);
    for (const int32_t mode : {1, 2}) {
        SCOPED_TRACE(mode);
        TearDown();
        // The fake player reports 3 s for each private copy, whatever the length of the tune
        // written.
        sys.slideshow.lengths[(temp / "0-a.wav").string()] = 3000;
        sys.slideshow.lengths[(temp / "1-b.wav").string()] = 3000;
        Start(Compile(Project({{Red}, {Green}, {Blue}}, {a, b}, [&](auto& p) {
            p.ImageSetting.IntervalMode = mode;
            // A 1 s interval alone would bring many pictures; the songs must hold them back.
            p.ImageSetting.Interval = 1;
            p.MusicSetting.IsLoop = true;
            p.MusicSetting.Pause = 5;
        })));
        Advance(2000);
        // A song starts at once; its end is three seconds later.
        EXPECT_EQ(sys.slideshow.screen->shown.size(), mode == 1 ? 1u : 0u);
        Advance(30000);
        const std::vector<somnex::test::Shown>& shown = sys.slideshow.screen->shown;
        // Songs of 3 s with 5 s pauses: four in 32 s, one picture each, however short the interval.
        EXPECT_EQ(ShownNames(), "RGBR");
        ASSERT_GE(shown.size(), 2u);
        // A 3 s song plus a 5 s pause puts songs, and so pictures, 8000 ms apart.
        EXPECT_EQ(shown[1].at - shown[0].at, 8000);
    }
}

struct MusicCase {
    const char* name;
    bool mute, loop;
    size_t opened; // songs of 1 s with 2 s pauses, in 20 s
};

class PackageMusic : public PackageSource, public testing::WithParamInterface<MusicCase> {};

TEST_P(PackageMusic, MuteLoopAndPauseComeFromThePackage) {
    const std::string a = Tune("a.wav", 0.2), b = Tune("b.wav", 0.2);
    sys.slideshow.lengths[(temp / "0-a.wav").string()] = 1000;
    sys.slideshow.lengths[(temp / "1-b.wav").string()] = 1000;
    Start(Compile(Project({{Red}}, {a, b}, [&](auto& p) {
        p.MusicSetting.MuteSound = GetParam().mute;
        p.MusicSetting.IsLoop = GetParam().loop;
        p.MusicSetting.Pause = 2;
    })));
    Advance(20000);
    size_t opened = 0;
    for (const std::string& line :
         sys.slideshow.media ? sys.slideshow.media->Log : std::vector<std::string>{})
        opened += line.rfind("open ", 0) == 0;
    // Looping songs of 1 s with 2 s pauses start at 0, 3, 6, 9, 12, 15 and 18 s, seven opens in 20
    // s; playing once opens each of the two songs; muted opens none.
    EXPECT_EQ(opened, GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(Cases, PackageMusic,
                         testing::Values(MusicCase{"Muted", true, true, 0},
                                         MusicCase{"Once", false, false, 2},
                                         MusicCase{"Looping", false, true, 7}),
                         [](const auto& info) { return info.param.name; });

// As in the preview: a slideshow hides the cursor whatever its settings, a Flash show keeps it when
// the package says so.
TEST_F(PackageSource, TheCursorIsShownOnlyByAFlashPackageThatSaysSo) {
    Start(Compile(Project({{Red}}, {}, [&](auto& p) { p.ControlSetting.ShowMouseCursor = true; })));
    // A negative counter means the cursor is hidden, even though the package asks to show it.
    EXPECT_LT(sys.stage.cursorCounter, 0);
    TearDown();
    const std::string movie = (fs::path(dir.Dir()) / "clip.avi").string();
    // A small solid-colour AVI written for the Flash package to play.
    somnex::test::WriteFile(movie, somnex::test::SolidAvi(64, 48, 25, 25, 0, 0, 255));
    for (const bool visible : {false, true}) {
        SCOPED_TRACE(visible);
        // Reset in each round so each show's own cursor change is measured from zero.
        sys.stage.cursorCounter = 0;
        const std::string package =
            Compile(FlashProject({movie}, [&](auto& p) { p.ControlSetting.ShowMouseCursor = visible; }),
                    "movies.scr");
        // Built by hand because Start only makes a slideshow form; the Flash form gets the Flash
        // parts instead.
        player::PackageShow flashShow(package, temp.string() + "/");
        player::PackageFlash flash(sys.services, sys.window, sys.FlashParts(), flashShow, false);
        flash.FormCreate();
        flash.SetRunMode(0);
        flash.LoadProject(package);
        flash.FormShow();
        flash.FormActivate();
        // A hidden cursor takes the counter down once, to -1; a visible one leaves it at 0.
        EXPECT_EQ(sys.stage.cursorCounter, visible ? 0 : -1);
        // Closes the show before the form and its PackageShow are destroyed at the end of the
        // round.
        flash.FormClose();
    }
}

} // namespace
} // namespace playertest
