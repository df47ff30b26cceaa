// The slideshow form on a virtual clock: which picture and effect come when, the splash screen,
// the music playlist and what closing leaves behind. Transitions take 200 ms of virtual time.
#include "brindlewood/EngineError.h"
#include "engine/core/SharedRandom.h"
#include "engine/decoders/DecodeLimits.h"
#include "engine/preview/PreviewFlags.h"
#include "platform/raster/BitmapFile.h"
#include "tests/engine/preview/PreviewFakes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

using namespace somnex;
using namespace somnex::test;

namespace {

// FakeScreen records this value as the picture when SetPicture gets an empty bitmap, so the
// expectations use it for transitions that started with nothing to show.
constexpr uint32_t NoPicture = 0xFFFFFFFFu;

// Each test builds a project in its own temporary folder, adds picture and music entries, then
// Start writes the project and runs the form on parts from FakeSystem. Advance moves the shared
// virtual clock, so every timer fires at an exact, repeatable moment and the times in the
// expectations are exact.
class Slideshow : public testing::Test {
protected:
    // Every value touched here is global or process-wide, so it is set again before each test;
    // otherwise one test's flags, seed or registry file would carry into the next.
    void SetUp() override {
        ::setenv("SOMNEX_REGISTRY", (dir / "registry.db").c_str(), 1);
        ThePreviewFlags() = {};
        // A fixed seed makes the random picture, effect and music orders the same on every run.
        // The tests that check random order still assert only what holds for any seed, such as
        // each item once per cycle.
        TheRandom().SetSeed(7);
        project.NewProject(dir / "show.pcv");
        project.ScrInfo.Name = "Harbour";
        // The settings a new project starts with, built uncompressed.
        project.DefaultSettings();
        project.BuildSetting.Compress = false;
    }
    void TearDown() override {
        // The form is released before the project is closed. Its timers remove themselves from the
        // virtual clock's list in their destructors, and the clock lives in sys, which is
        // destroyed after form.
        form.reset();
        project.CloseProject();
    }

    // A picture of one colour, of the screen's proportions.
    std::string Picture(const std::string& name, plat::Color c) {
        // 40 by 30 has the 4:3 shape of the default 160 by 120 fake screen. One fill colour means
        // the centre pixel that FakeScreen records names the picture that was shown.
        plat::Bitmap bmp(40, 30);
        bmp.Fill(c);
        const std::string file = dir / name;
        plat::SaveBitmapFile(bmp, file);
        return file;
    }
    // TransformID -1 leaves the entry on the project's effect. The tests that give an entry its
    // own effect overwrite it, for example with 118.
    TImageRec Entry(const std::string& file) {
        TImageRec r;
        r.FileName = file;
        r.CaptionPos = -1;
        r.Opacity = 255;
        r.LogoTransform = -1;
        r.TransformID = -1;
        return r;
    }
    void AddPictures(std::initializer_list<plat::Color> colours) {
        for (plat::Color c : colours) {
            // Names come from the entry count, p0.bmp, p1.bmp and so on. They stay distinct even
            // when entries such as gone.bmp were pushed directly, because the count still grows.
            entries.push_back(Entry(Picture("p" + std::to_string(entries.size()) + ".bmp", c)));
        }
    }
    // Music files the fake player plays for `ms` each (they exist on disk, empty).
    void AddMusic(std::initializer_list<std::string> names, int64_t ms) {
        // Each file's length is kept only in the lengths map. The fake player copies that map when
        // the form makes it, so a test must add or erase lengths before Start. Erasing a length
        // leaves a file on disk that the player refuses.
        for (const std::string& name : names) {
            const std::string file = dir / name;
            WriteFile(dir / name, "");
            music.push_back(file);
            sys.slideshow.lengths[file] = ms;
        }
    }

    // Writes the project and starts the form as the preview object and a shown window would.
    TFrmPcvEnginePreview& Start(uint8_t runMode = 0) {
        project.WriteProject(); // clears the lists, so they come after it
        project.SetListCount(TListKind::Images, int32_t(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) project.WriteImage(int32_t(i), entries[i]);
        project.SetListCount(TListKind::Music, int32_t(music.size()));
        for (size_t i = 0; i < music.size(); ++i) project.WriteMusic(int32_t(i), music[i]);
        // Closing the project means the form reads everything back from disk through LoadProject,
        // not from this object's memory.
        project.CloseProject();
        auto made = sys.Players()(TPreviewKind::Slideshow);
        form.reset(static_cast<TFrmPcvEnginePreview*>(made.release()));
        // The calls follow a window's life: create, run mode, load, show, activate. Activation is
        // what starts the show; the first transition comes 20 ms later.
        form->FormCreate();
        form->SetRunMode(runMode);
        form->LoadProject(dir / "show.pcv");
        form->FormShow();
        form->FormActivate();
        return *form;
    }
    // Besides the form's own timers, this also fires the fake screen's 200 ms end-of-transition
    // timer. Transitions therefore finish on their own as time passes.
    void Advance(int64_t ms) { sys.slideshow.clock.Advance(ms); }
    // The screen and media pointers are set only when the form asks the parts to make them. These
    // accessors are valid only after Start.
    FakeScreen& Screen() { return *sys.slideshow.screen; }
    plat::FakeMediaPlayer& Media() { return *sys.slideshow.media; }
    std::vector<uint32_t> Pictures() const {
        std::vector<uint32_t> v;
        for (const Shown& s : sys.slideshow.screen->shown) v.push_back(s.picture);
        return v;
    }
    std::vector<int32_t> Styles() const {
        std::vector<int32_t> v;
        for (const Shown& s : sys.slideshow.screen->shown) v.push_back(s.style);
        return v;
    }
    std::vector<int64_t> Starts() const {
        std::vector<int64_t> v;
        for (const Shown& s : sys.slideshow.screen->shown) v.push_back(s.at);
        return v;
    }
    // The files opened by the media player, in order.
    std::vector<std::string> Opened() const {
        std::vector<std::string> v;
        for (const std::string& line : sys.slideshow.media->Log)
            if (line.rfind("open ", 0) == 0) v.push_back(std::filesystem::path(line.substr(5)).filename());
        return v;
    }

    // Members are destroyed in reverse order, so the temporary folder is removed last, after the
    // form, project and fakes that may still refer to files in it.
    TempFolder dir;
    FakeSystem sys;
    TIniPCVProjectFile project;
    std::vector<TImageRec> entries;
    std::vector<std::string> music;
    std::unique_ptr<TFrmPcvEnginePreview> form;
};

// FakeScreen reads back the exact pixel value, so these constants compare directly with the
// picture records.
constexpr plat::Color Red = plat::MakeColor(200, 0, 0), Green = plat::MakeColor(0, 200, 0),
                      Blue = plat::MakeColor(0, 0, 200);

// --- pictures and their timing ---

TEST_F(Slideshow, DefaultsShowPicturesInListOrderFiveSecondsAfterEachTransition) {
    AddPictures({Red, Green, Blue});
    Start();
    EXPECT_EQ(Screen().bgMode, TBackgroundMode::bmStretched);
    EXPECT_TRUE(Screen().bgPictureSet); // the gradient
    // Each picture holds the 5 s default interval after its 200 ms transition, so starts are 5200
    // ms apart. The sum 20 + 3 * 5200 + 100 = 15720 takes in the fourth start at 15620 but not a
    // fifth at 20820.
    Advance(20 + 3 * 5200 + 100);
    EXPECT_EQ(Pictures(), (std::vector<uint32_t>{Red, Green, Blue, Red}));
    EXPECT_EQ(Starts(), (std::vector<int64_t>{20, 5220, 10420, 15620}));
    // The 40 by 30 file reaches the screen scaled to the 160 by 120 screen size.
    EXPECT_EQ(Screen().pictureSize, (std::pair<int, int>{160, 120})); // prepared to screen size
    for (const Shown& s : Screen().shown) {
        EXPECT_GE(s.style, 1);
        EXPECT_LE(s.style, 150);
        EXPECT_EQ(s.step, 4);
        EXPECT_EQ(s.delay, 40);
    }
}

TEST_F(Slideshow, RandomOrderShowsEveryPictureOncePerCycle) {
    project.ImageSetting.OrderMode = 1;
    AddPictures({Red, Green, Blue});
    Start();
    // 20 + 5 * 5200 + 100 = 26120 covers six starts, the last at 26020. That is two full cycles of
    // three, and each cycle must hold every colour once.
    Advance(20 + 5 * 5200 + 100);
    std::vector<uint32_t> shown = Pictures();
    ASSERT_EQ(shown.size(), 6u);
    for (size_t cycle = 0; cycle < 2; ++cycle) {
        std::set<uint32_t> once(shown.begin() + 3 * cycle, shown.begin() + 3 * cycle + 3);
        EXPECT_EQ(once, (std::set<uint32_t>{Red, Green, Blue})) << cycle;
    }
}

TEST_F(Slideshow, AnEntryWithItsOwnIntervalStaysThatLong) {
    AddPictures({Red, Green, Blue});
    // Green starts at 5220, and its transition ends at 5420. It then stays 10 s, so Blue starts at
    // 15420. Blue's transition ends at 15620, and with the default 5 s the next start is at 20620.
    entries[1].Interval = 10;
    Start();
    Advance(30000);
    // Green arrives at 5220 and stays 10 s after its transition ends at 5420.
    std::vector<int64_t> starts = Starts();
    starts.resize(4);
    EXPECT_EQ(starts, (std::vector<int64_t>{20, 5220, 15420, 20620}));
}

TEST_F(Slideshow, AnEntryWithItsOwnEffectKeepsTheProjectsEffectOrder) {
    project.Effect.OrderMode = 0;
    AddPictures({Red, Green, Blue});
    entries[1].TransformID = 118;
    entries[1].EffectStep = 10;
    entries[1].EffectDelay = 20;
    Start();
    Advance(20 + 3 * 5200 + 100);
    // With effects in order, Red gets 1 and Blue gets 2. Green's own effect 118 takes no step of
    // the project's sequence, and Red gets 3 when it comes round.
    EXPECT_EQ(Styles(), (std::vector<int32_t>{1, 118, 2, 3}));
    EXPECT_EQ(Screen().shown[1].step, 10);
    EXPECT_EQ(Screen().shown[1].delay, 20);
    EXPECT_EQ(Screen().shown[2].step, 4);
}

// styles holds the expected effect of each of the first transitions. Its length sets how long the
// test runs.
struct EffectCase {
    const char* name;
    int32_t mode, order;
    const char* custom;
    std::vector<int32_t> styles; // of the first pictures
};

class EffectChoice : public Slideshow, public testing::WithParamInterface<EffectCase> {};

TEST_P(EffectChoice, StylesFollowTheEffectSettings) {
    const EffectCase& c = GetParam();
    project.Effect.EffectMode = c.mode;
    project.Effect.OrderMode = c.order;
    project.Effect.CustomEffect = c.custom;
    AddPictures({Red});
    Start();
    // With one picture, starts come every 5200 ms from 20. Running to the last expected start plus
    // 100 ms gives exactly styles.size() transitions.
    Advance(20 + int64_t(c.styles.size() - 1) * 5200 + 100);
    EXPECT_EQ(Styles(), c.styles);
}

// The expected styles are the custom list's numbers plus one, so 0, 5 and 9 give 1, 6 and 10, and
// then the list wraps. A trailing comma adds nothing. Both an empty custom list and an order mode
// the test treats as unknown give 0 for every picture.
INSTANTIATE_TEST_SUITE_P(Cases, EffectChoice,
                         testing::Values(EffectCase{"CustomInOrder", 2, 0, "0,5,9", {1, 6, 10, 1, 6}},
                                         EffectCase{"CustomWithTrailingComma", 2, 0, "4,", {5, 5}},
                                         EffectCase{"EmptyCustomList", 2, 0, "", {0, 0}},
                                         EffectCase{"NoEffect", 0, 1, "", {0, 0}},
                                         EffectCase{"UnknownOrder", 1, 2, "", {0, 0}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Slideshow, AllEffectsInOrderWrapAfterTheLast) {
    project.Effect.OrderMode = 0;
    TFrmPcvEnginePreview& f = Start();
    std::vector<int32_t> styles;
    // NextEffect is called directly here, with no transitions, and 152 calls run one past the full
    // range. Index 149 holds 150, and index 150 wraps back to 1.
    for (int i = 0; i < 152; ++i) styles.push_back(f.NextEffect());
    EXPECT_EQ(styles[0], 1);
    EXPECT_EQ(styles[149], 150);
    EXPECT_EQ(styles[150], 1);
}

TEST_F(Slideshow, RandomEffectCyclesUseEveryEffectAndNeverRepeatAcrossTheSeam) {
    project.Effect.OrderMode = 1;
    TFrmPcvEnginePreview& f = Start();
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::set<int32_t> seen;
        for (int i = 0; i < 150; ++i) {
            const int32_t style = f.NextEffect();
            if (i == 0) {
                EXPECT_NE(style, f.LastEffect) << cycle;
            }
            seen.insert(style);
            // The test stores each style in LastEffect itself, because no transition runs to do
            // it. The first pick of each new cycle must differ from the last pick of the one
            // before.
            f.LastEffect = style;
        }
        EXPECT_EQ(seen.size(), 150u);
        EXPECT_EQ(*seen.begin(), 1);
        EXPECT_EQ(*seen.rbegin(), 150);
    }
}

TEST_F(Slideshow, CustomEffectsInRandomOrderComeOncePerCycle) {
    project.Effect = {2, "2,4,6", 1, 4, 40};
    TFrmPcvEnginePreview& f = Start();
    std::multiset<int32_t> six;
    // Six calls make two random cycles over the list's three entries. Each of 3, 5 and 7, the list
    // values plus one, therefore comes exactly twice.
    for (int i = 0; i < 6; ++i) six.insert(f.NextEffect());
    EXPECT_EQ(six, (std::multiset<int32_t>{3, 3, 5, 5, 7, 7}));
}

TEST_F(Slideshow, ACustomEffectThatIsNoNumberIsAnErrorOfTheHandler) {
    project.Effect = {2, "3,x", 0, 4, 40};
    TFrmPcvEnginePreview& f = Start();
    // The first entry parses and gives 4. The bad entry raises its error only when its turn comes,
    // on the next call, and the error reaches the caller as an EngineError.
    EXPECT_EQ(f.NextEffect(), 4);
    try {
        f.NextEffect();
        FAIL() << "no error";
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "'x' is not a valid integer value");
    }
}

TEST_F(Slideshow, ClearOldImageBringsEachPictureInOverTheBackground) {
    project.ImageSetting.ClearOldImage = true;
    AddPictures({Red, Green});
    Start();
    Advance(20 + 2 * 5200 + 100);
    ASSERT_EQ(Screen().shown.size(), 3u);
    // With ClearOldImage set, every one of the three transitions, including the first, follows a
    // ClearScreen.
    for (const Shown& s : Screen().shown) EXPECT_TRUE(s.clearedBefore);
}

// --- what cannot be shown ---

struct PassOverCase {
    const char* name;
    const char* list;               // R, G: pictures; x: a missing file; b: a file that is no picture
    std::vector<uint32_t> pictures; // the first transitions
    size_t lines;                   // lines for the terminal
};

class PassOver : public Slideshow, public testing::WithParamInterface<PassOverCase> {};

// Whatever its position, an entry that cannot be shown costs no turn of its own, and the
// terminal hears of each file once, however often the list comes round.
TEST_P(PassOver, EntriesThatCannotBeShownArePassedOverAtOnce) {
    const PassOverCase& c = GetParam();
    WriteFile(dir / "broken.bmp", "BM not really");
    // The letters are read in order, and each appends one entry: a coloured picture, the missing
    // gone.bmp, or broken.bmp. broken.bmp is written before the loop and has only a short text
    // body.
    for (const char* k = c.list; *k; ++k) {
        if (*k == 'R') AddPictures({Red});
        if (*k == 'G') AddPictures({Green});
        if (*k == 'x') entries.push_back(Entry(dir / "gone.bmp"));
        if (*k == 'b') entries.push_back(Entry(dir / "broken.bmp"));
    }
    Start();
    Advance(20 + int64_t(c.pictures.size() - 1) * 5200 + 100);
    EXPECT_EQ(Pictures(), c.pictures);
    // Even when bad entries lead the list, the first start stays at 20 ms, so passing them over
    // costs no wait.
    EXPECT_EQ(Starts().front(), 20);
    // The count is one line per bad file, even though the run goes round the list several times.
    // In NothingToShow every transition still starts, with NoPicture.
    EXPECT_EQ(sys.warnings.size(), c.lines) << testing::PrintToString(sys.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PassOver,
    testing::Values(PassOverCase{"MissingFirst", "xRG", {Red, Green, Red, Green, Red}, 1},
                    PassOverCase{"BrokenFirst", "bRG", {Red, Green, Red, Green, Red}, 1},
                    PassOverCase{"BadInTheMiddle", "RxbG", {Red, Green, Red, Green}, 2},
                    PassOverCase{"BadLast", "RGb", {Red, Green, Red, Green}, 1},
                    PassOverCase{"NothingToShow", "xb", {NoPicture, NoPicture, NoPicture}, 2}),
    [](const auto& info) { return info.param.name; });

// In random order all four transitions show Red, at 20, 5220, 10420 and exactly 15620. Advance
// includes timers due at the end time, so 20 + 3 * 5200 takes in the fourth.
TEST_F(Slideshow, TheLineNamesTheFileAndTheReason) {
    WriteFile(dir / "broken.bmp", "BM not really");
    entries.push_back(Entry(dir / "gone.bmp"));
    entries.push_back(Entry(dir / "broken.bmp"));
    AddPictures({Red});
    project.ImageSetting.OrderMode = 1; // random order passes over just the same
    Start();
    Advance(20 + 3 * 5200);
    EXPECT_EQ(Pictures(), (std::vector<uint32_t>{Red, Red, Red, Red}));
    ASSERT_EQ(sys.warnings.size(), 2u);
    // Random order may report the two files in either order. After sorting, the broken file's line
    // comes first, because its name sorts before gone.bmp.
    std::sort(sys.warnings.begin(), sys.warnings.end());
    EXPECT_EQ(sys.warnings[1], "Preview: picture \"" + (dir / "gone.bmp") + "\" passed over: file not found");
    EXPECT_EQ(sys.warnings[0].rfind("Preview: picture \"" + (dir / "broken.bmp") + "\" passed over: ", 0),
              0u);
    // Only the prefix of the broken file's reason is fixed. This check keeps the reader's own
    // message, which would name the file a second time, out of the line.
    EXPECT_EQ(sys.warnings[0].find("Cannot read picture"), std::string::npos); // the file is named once
}

struct PartCase {
    const char* name;
    const char* part;
    // use points one part of the slide at the broken file, through the project or through each
    // entry.
    std::function<void(TIniPCVProjectFile&, TImageRec&, const std::string& broken)> use;
};

class LeftOut : public Slideshow, public testing::WithParamInterface<PartCase> {};

// A part of the slide that cannot be read is left out and the picture still shows.
TEST_P(LeftOut, APartThatCannotBeReadIsLeftOutOfEverySlide) {
    const std::string broken = dir / "broken.bmp";
    WriteFile(broken, "BM not really");
    AddPictures({Red, Green});
    // The same broken part is given to both entries, yet only one warning is expected. It is
    // reported once, however many slides and rounds use it.
    for (TImageRec& e : entries) GetParam().use(project, e, broken);
    Start();
    Advance(20 + 2 * 5200 + 100);
    EXPECT_EQ(Pictures(), (std::vector<uint32_t>{Red, Green, Red}));
    ASSERT_EQ(sys.warnings.size(), 1u) << testing::PrintToString(sys.warnings);
    EXPECT_EQ(sys.warnings[0].rfind(
                  "Preview: " + std::string(GetParam().part) + " \"" + broken + "\" passed over: ", 0),
              0u)
        << sys.warnings[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftOut,
    testing::Values(PartCase{"Wallpaper", "wallpaper",
                             [](TIniPCVProjectFile& p, TImageRec&, const std::string& f) {
                                 p.Background = {1, 0, 0, 0, 0, 0, f};
                             }},
                    PartCase{"Logo", "logo",
                             [](TIniPCVProjectFile&, TImageRec& e, const std::string& f) {
                                 e.LogoPos = 1;
                                 e.LogoFile = f;
                             }},
                    PartCase{"Overlay", "overlay",
                             [](TIniPCVProjectFile&, TImageRec& e, const std::string& f) {
                                 e.OverlayMode = 2;
                                 e.OverlayFile = f;
                             }},
                    PartCase{"Mask", "mask",
                             [](TIniPCVProjectFile&, TImageRec& e, const std::string& f) {
                                 e.Transparent = true;
                                 e.MaskFile = f;
                             }}),
    [](const auto& info) { return info.param.name; });

TEST_F(Slideshow, AMissingWallpaperIsLeftOutToo) {
    project.Background = {1, 0, 0, 0, 0, 0, dir / "gone.bmp"};
    AddPictures({Red});
    Start();
    Advance(100);
    EXPECT_EQ(Pictures(), (std::vector<uint32_t>{Red}));
    EXPECT_EQ(sys.warnings, (std::vector<std::string>{"Preview: wallpaper \"" + (dir / "gone.bmp") +
                                                      "\" passed over: file not found"}));
}

// The preview's time limit stops a decode; that is no fault of the file, which is neither reported
// nor passed over later.
TEST_F(Slideshow, ADecodeStoppedByTheTimeLimitBlamesNoFile) {
    AddPictures({Red, Green});
    // A deadline already in the past stops the first decode at once. It is cleared right after, so
    // only Red's first load is affected.
    SetDecodeDeadline(SteadyMilliseconds() - 1);
    Start();
    Advance(100);
    SetDecodeDeadline(0);
    EXPECT_EQ(Pictures(), (std::vector<uint32_t>{NoPicture}));
    EXPECT_TRUE(sys.warnings.empty()) << sys.warnings.front();
    Advance(3 * 5200);
    // The stopped decode showed nothing and left no warning. Red was not struck from the list, so
    // it shows when the list comes round after Green.
    EXPECT_EQ(Pictures(), (std::vector<uint32_t>{NoPicture, Green, Red, Green})); // Red comes round again
}

TEST_F(Slideshow, ASplashPictureThatCannotBeReadIsPassedOverAndTheShowStarts) {
    WriteFile(dir / "broken.bmp", "BM not really");
    project.SplashScreen = {true, dir / "broken.bmp", 118, 2, ""};
    AddPictures({Red});
    Start();
    Advance(100);
    EXPECT_EQ(Pictures(), (std::vector<uint32_t>{Red}));
    // The broken splash picture still uses the 1 ms splash timer. The usual 20 ms start follows,
    // so the first real start is at 21.
    EXPECT_EQ(Starts(), (std::vector<int64_t>{21})); // 1 ms splash timer, then the 20 ms start
    ASSERT_EQ(sys.warnings.size(), 1u);
    EXPECT_EQ(sys.warnings[0].rfind("Preview: splash picture ", 0), 0u);
}

TEST_F(Slideshow, WithoutPicturesTheBackgroundStaysAndNothingFails) {
    Start();
    // With no pictures, transitions still start on the usual timing: at 20, 5220 and 10420 within
    // 11000 ms, each with NoPicture.
    Advance(11000);
    EXPECT_EQ(Pictures(), (std::vector<uint32_t>{NoPicture, NoPicture, NoPicture}));
}

TEST_F(Slideshow, OtherRunModesChooseNoPicturesAndNoMusic) {
    AddPictures({Red});
    AddMusic({"a.wav"}, 1000);
    // Run mode 2 keeps the timing, with three empty transitions in 11000 ms, but neither pictures
    // nor music are chosen.
    Start(2);
    Advance(11000);
    EXPECT_EQ(Pictures(), (std::vector<uint32_t>{NoPicture, NoPicture, NoPicture}));
    EXPECT_TRUE(Opened().empty());
}

// --- pictures tied to the music ---

TEST_F(Slideshow, PicturesComeWithTheEndOfEachMusicFile) {
    // Interval mode 2 ties each picture change to the end of a music file. The files last 3000 ms
    // with the default 5000 ms pause, so each file ends 3000 ms after it starts.
    project.ImageSetting.IntervalMode = 2;
    AddPictures({Red, Green, Blue});
    AddMusic({"a.wav", "b.wav", "c.wav"}, 3000);
    Start();
    Advance(2000);
    EXPECT_TRUE(Screen().shown.empty()); // the first picture waits for the first file's end
    Advance(30000);
    EXPECT_EQ(Pictures(), (std::vector<uint32_t>{Red, Green, Blue, Red}));
    // Files start at 20, 8020, 16020, 24020; the poll sees each end as it happens.
    EXPECT_EQ(Starts(), (std::vector<int64_t>{3020, 11020, 19020, 27020}));
}

TEST_F(Slideshow, PicturesComeWithTheStartOfEachMusicFile) {
    // Interval mode 1 changes the picture as each file starts. Starts come at 20 and then 20 +
    // 3000 + 5000 = 8020.
    project.ImageSetting.IntervalMode = 1;
    AddPictures({Red, Green});
    AddMusic({"a.wav", "b.wav"}, 3000);
    Start();
    Advance(9000);
    EXPECT_EQ(Starts(), (std::vector<int64_t>{20, 8020}));
    EXPECT_EQ(Pictures(), (std::vector<uint32_t>{Red, Green}));
}

struct SilentCase {
    const char* name;
    int32_t intervalMode;
    bool mute, music;
};

class SilentMusicMode : public Slideshow, public testing::WithParamInterface<SilentCase> {};

TEST_P(SilentMusicMode, TheShowStaysAtTheFirstScreen) {
    const SilentCase& c = GetParam();
    // Both music-tied modes need a file to play. When the sound is muted or the list is empty, no
    // picture change ever comes.
    project.ImageSetting.IntervalMode = c.intervalMode;
    project.MusicSetting.MuteSound = c.mute;
    AddPictures({Red, Green});
    if (c.music) AddMusic({"a.wav"}, 1000);
    Start();
    Advance(60000);
    EXPECT_TRUE(Screen().shown.empty());
    EXPECT_TRUE(Opened().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SilentMusicMode,
                         testing::Values(SilentCase{"StartMuted", 1, true, true},
                                         SilentCase{"EndMuted", 2, true, true},
                                         SilentCase{"StartNoMusic", 1, false, false},
                                         SilentCase{"EndNoMusic", 2, false, false}),
                         [](const auto& info) { return info.param.name; });

// --- splash ---

TEST_F(Slideshow, SplashThenItsTimeThenTheShow) {
    // The splash uses its own effect 118 and a 2 s wait. Its transition starts at 1 and ends at
    // 201, and the show's first picture starts after the 2000 ms wait, at 2201.
    project.SplashScreen = {true, Picture("splash.bmp", Blue), 118, 2, ""};
    AddPictures({Red});
    Start();
    Advance(1 + 200 + 2000 + 100);
    ASSERT_EQ(Screen().shown.size(), 2u);
    EXPECT_EQ(Screen().shown[0].picture, Blue);
    EXPECT_EQ(Screen().shown[0].style, 118);
    EXPECT_EQ(Screen().shown[1].picture, Red);
    EXPECT_EQ(Screen().shown[1].at, 1 + 200 + 2000);
}

TEST_F(Slideshow, ALongSplashSoundHoldsTheShowUntilItEnds) {
    // The splash effect -1 makes the form choose an effect, which the later check against 118
    // relies on. The sound's 4600 ms outlasts the 2 s splash wait.
    project.SplashScreen = {true, Picture("splash.bmp", Blue), -1, 2, dir / "hello.wav"};
    AddMusic({"hello.wav"}, 4600);
    music.clear(); // the sound is no music of the list
    AddPictures({Red});
    Start();
    Advance(4000);
    EXPECT_EQ(Screen().shown.size(), 1u);
    EXPECT_NE(Screen().shown[0].style, 118); // a chosen effect: the splash's own is -1
    // Sound ends at 4601, seen by the poll at 5001; the show checks every second from 2201 on.
    Advance(4000);
    ASSERT_EQ(Screen().shown.size(), 2u);
    EXPECT_EQ(Screen().shown[1].at, 5201);
}

// The sound file exists but holds no sound. One warning is expected, and the first picture still
// comes on the splash's own schedule.
TEST_F(Slideshow, ASplashSoundThatCannotBePlayedDoesNotHoldTheShow) {
    WriteFile(dir / "noise.wav", "not a sound");
    project.SplashScreen = {true, Picture("splash.bmp", Blue), 118, 2, dir / "noise.wav"};
    AddPictures({Red});
    Start();
    Advance(1 + 200 + 2000 + 100);
    EXPECT_EQ(Pictures(), (std::vector<uint32_t>{Blue, Red}));
    ASSERT_EQ(sys.warnings.size(), 1u);
    EXPECT_EQ(sys.warnings[0].rfind("Preview: splash sound ", 0), 0u);
}

// --- music playlist ---

struct ListCase {
    const char* name;
    bool loop;
    std::vector<std::string> played; // within 40 s, files of 3 s with 5 s pauses
};

class MusicList : public Slideshow, public testing::WithParamInterface<ListCase> {};

TEST_P(MusicList, ListOrderWithPausesAndLooping) {
    // The files last 3000 ms and wait 5000 ms between them, so opens come at 20, 8020, 16020,
    // 24020 and 32020. Looping gives five in 40 s; without looping the list stops after three.
    project.MusicSetting.IsLoop = GetParam().loop;
    AddMusic({"a.wav", "b.wav", "c.wav"}, 3000);
    Start();
    Advance(40000);
    EXPECT_EQ(Opened(), GetParam().played);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MusicList,
    testing::Values(ListCase{"Loop", true, {"a.wav", "b.wav", "c.wav", "a.wav", "b.wav"}},
                    ListCase{"Once", false, {"a.wav", "b.wav", "c.wav"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(Slideshow, TheNextFileStartsThePauseAfterTheLastEnded) {
    AddMusic({"a.wav", "b.wav"}, 3000);
    Start();
    Advance(9000);
    // a: 20 .. 3020, b from 8020.
    const auto& log = Media().Log;
    // Each file is played once. After a ends at 3020, the player holds b, opened at 8020.
    EXPECT_EQ(std::count(log.begin(), log.end(), "play"), 2);
    EXPECT_TRUE(Media().IsOpen());
    EXPECT_EQ(Opened(), (std::vector<std::string>{"a.wav", "b.wav"}));
}

TEST_F(Slideshow, RandomMusicOrderPlaysEveryFileOncePerCycle) {
    project.MusicSetting.OrderMode = 1;
    AddMusic({"a.wav", "b.wav", "c.wav"}, 1000);
    Start();
    // A 1000 ms file plus a 5000 ms pause makes 6000 ms per file, so 39000 ms opens at least six.
    // The first six make two cycles of three distinct names.
    Advance(6 * 6500);
    std::vector<std::string> played = Opened();
    ASSERT_GE(played.size(), 6u);
    for (size_t cycle = 0; cycle < 2; ++cycle) {
        std::set<std::string> once(played.begin() + 3 * cycle, played.begin() + 3 * cycle + 3);
        EXPECT_EQ(once.size(), 3u) << cycle;
    }
}

TEST_F(Slideshow, MutedShowsPlayNoMusic) {
    project.MusicSetting.MuteSound = true;
    AddPictures({Red});
    AddMusic({"a.wav"}, 1000);
    Start();
    Advance(20000);
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(form->MusicStopped);
}

TEST_F(Slideshow, OneFileRepeatedChoosesAgainWhenItIsGone) {
    project.MusicSetting.PlayMode = 1;
    AddMusic({"a.wav", "b.wav"}, 1000);
    Start();
    Advance(100);
    ASSERT_EQ(Opened().size(), 1u);
    const std::string first = Opened()[0];
    Advance(7000);
    EXPECT_EQ(Opened(), (std::vector<std::string>{first, first}));
    // Removing the file on disk makes the next repeat fail. The form then chooses again among the
    // list.
    std::filesystem::remove(dir / first);
    // The clock moves on, so the re-seeded generator may choose the other file.
    const int32_t wanted = first == "a.wav" ? 1 : 0;
    // The form re-seeds from the fake stage's clock seed. This loop moves that seed until a
    // generator seeded with it picks the other file's index, so the next choice is known in
    // advance.
    for (SharedRandom r;; ++sys.stage.clockSeed) {
        r.SetSeed(sys.stage.clockSeed);
        if (r.Random(2) == wanted) break;
    }
    Advance(14000);
    const std::string other = first == "a.wav" ? "b.wav" : "a.wav";
    ASSERT_GE(Opened().size(), 3u);
    EXPECT_EQ(Opened()[2], other);
}

TEST_F(Slideshow, AMissingFileIsTriedAgainWithTheNextChoiceAfterThePause) {
    AddMusic({"a.wav", "b.wav", "c.wav"}, 1000);
    // b is missing. Without looping, the next choice after the pause is c, and the list ends
    // there.
    std::filesystem::remove(music[1]);
    project.MusicSetting.IsLoop = false;
    Start();
    Advance(30000);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"a.wav", "c.wav"}));
}

TEST_F(Slideshow, AFileThatCannotBePlayedIsPassedOverAndTheListGoesOn) {
    AddMusic({"a.wav", "b.wav", "c.wav"}, 3000);
    // b exists on disk but has no length, so the fake player refuses it. c is opened at once, and
    // later rounds pass over b without a second warning.
    sys.slideshow.lengths.erase(music[1]); // exists, but the player refuses it
    Start();
    Advance(30000);
    // a 20..3020; b refused at 8020 and c started at once; later rounds never try b again.
    EXPECT_EQ(Opened(), (std::vector<std::string>{"a.wav", "b.wav", "c.wav", "a.wav", "c.wav"}));
    EXPECT_EQ(sys.warnings, (std::vector<std::string>{"Preview: music \"" + music[1] +
                                                      "\" passed over: cannot be played"}));
}

TEST_F(Slideshow, WithoutLoopingARefusedLastFileEndsTheList) {
    project.MusicSetting.IsLoop = false;
    AddMusic({"a.wav", "b.wav"}, 1000);
    sys.slideshow.lengths.erase(music[1]);
    Start();
    Advance(30000);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"a.wav", "b.wav"}));
    // After the refused last file, nothing is left to play, so the music timer stays off instead
    // of running on.
    EXPECT_FALSE(form->Timer_Music->Enabled());
}

TEST_F(Slideshow, WhenNoFilePlaysTheMusicFallsSilentAndNothingSpins) {
    AddMusic({"a.wav", "b.wav"}, 1000);
    // With no lengths at all, the player refuses every file. Each file is tried and warned about
    // once, and then the music stops trying.
    sys.slideshow.lengths.clear();
    AddPictures({Red});
    Start();
    Advance(30000);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"a.wav", "b.wav"}));
    EXPECT_EQ(sys.warnings.size(), 2u);
    // Picture timing does not depend on the music. Starts at 20 plus multiples of 5200 give six
    // within 30000 ms.
    EXPECT_EQ(Pictures().size(), 6u); // the pictures go on
}

TEST_F(Slideshow, OneRandomFileRepeatedPassesOverARefusedChoice) {
    project.MusicSetting.PlayMode = 1;
    AddMusic({"a.wav", "b.wav"}, 1000);
    // a is refused. Repeated random choices may land on a only once, because it is passed over
    // from then on, and the run settles on b.
    sys.slideshow.lengths.erase(music[0]);
    Start();
    Advance(20000);
    std::vector<std::string> played = Opened();
    ASSERT_GE(played.size(), 3u);
    EXPECT_LE(std::count(played.begin(), played.end(), "a.wav"), 1);
    EXPECT_EQ(played.back(), "b.wav");
}

struct TiedCase {
    const char* name;
    int32_t intervalMode;
    std::vector<int64_t> starts;
};

class TiedToMusic : public Slideshow, public testing::WithParamInterface<TiedCase> {};

// Picture changes tied to the music go on past a refused file.
TEST_P(TiedToMusic, PicturesGoOnPastARefusedFile) {
    project.ImageSetting.IntervalMode = GetParam().intervalMode;
    AddPictures({Red, Green, Blue});
    AddMusic({"a.wav", "b.wav", "c.wav"}, 3000);
    // b is refused, and the expectations show the picture changes stay on the music's cycle. Start
    // mode changes at 20 and 8020; end mode at the ends of the files it played, 3020 and 11020.
    sys.slideshow.lengths.erase(music[1]);
    Start();
    Advance(12000);
    EXPECT_EQ(Starts(), GetParam().starts);
    EXPECT_EQ(Pictures(), (std::vector<uint32_t>{Red, Green}));
}

INSTANTIATE_TEST_SUITE_P(Cases, TiedToMusic,
                         testing::Values(TiedCase{"WithEachStart", 1, {20, 8020}},
                                         TiedCase{"WithEachEnd", 2, {3020, 11020}}),
                         [](const auto& info) { return info.param.name; });

// --- values from the project, held to a sane range ---

struct ClampCase {
    const char* name;
    int32_t effectDelay, interval, pause;
    int32_t delay;                   // of the transition
    uint32_t imageTimer, musicTimer; // milliseconds
};

class Clamped : public Slideshow, public testing::WithParamInterface<ClampCase> {};

TEST_P(Clamped, TimerValuesStayInRange) {
    // The effect delay, the picture interval and the music pause are all set to out-of-range
    // values. The test then reads back the transition delay and both timer intervals.
    const ClampCase& c = GetParam();
    project.Effect.EffectDelay = c.effectDelay;
    project.ImageSetting.Interval = c.interval;
    project.MusicSetting.Pause = c.pause;
    AddPictures({Red, Green});
    entries[1].TransformID = 5;
    entries[1].EffectDelay = c.effectDelay;
    Start();
    Advance(100);
    ASSERT_EQ(Screen().shown.size(), 1u);
    EXPECT_EQ(Screen().shown[0].delay, c.delay);
    EXPECT_EQ(form->Timer_Image->Interval(), c.imageTimer);
    EXPECT_EQ(form->Timer_Music->Interval(), c.musicTimer);
    // The first transition ends 200 ms in. When the clamped image interval is a day long, the test
    // calls the timer handler itself so that the entry's own effect and delay can still be
    // checked.
    Advance(200);
    if (Screen().shown.size() < 2) form->Timer_ImageTimer();
    ASSERT_GE(Screen().shown.size(), 2u);
    EXPECT_EQ(Screen().shown[1].style, 5);
    EXPECT_EQ(Screen().shown[1].delay, c.delay); // the entry's own delay
}

// Seconds become milliseconds with a floor of 1 and a ceiling of 86400 s, that is 86400000 ms. The
// transition delay is held between 1 and 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, Clamped,
    testing::Values(ClampCase{"Negative", -40, -5, -5, 1, 1, 1},
                    ClampCase{"Huge", 2000000000, 2000000000, 2000000000, 1000, 86400000, 86400000},
                    ClampCase{"AtTheLimits", 1000, 86400, 86400, 1000, 86400000, 86400000},
                    ClampCase{"Ordinary", 40, 5, 5, 40, 5000, 5000}),
    [](const auto& info) { return info.param.name; });

// Waits of 0 seconds are as short as a timer goes, never endless.
TEST_F(Slideshow, NoWaitMeansAtOnceForPicturesSplashAndMusic) {
    project.ImageSetting.Interval = 0;
    project.MusicSetting.Pause = 0;
    // A splash wait of 0 lasts 1 ms, like the picture interval and the music pause of 0. The
    // expected starts are 1, 202, 403 and 604, each 200 + 1 ms after the one before.
    project.SplashScreen = {true, Picture("splash.bmp", Blue), 118, 0, ""};
    AddPictures({Red, Green});
    AddMusic({"a.wav", "b.wav"}, 1000);
    Start();
    Advance(1500);
    // splash 1 .. 201, show at 202, each next picture 1 ms after the transition before it.
    std::vector<int64_t> starts = Starts();
    starts.resize(4);
    EXPECT_EQ(starts, (std::vector<int64_t>{1, 202, 403, 604}));
    Advance(1000);
    // a from 202 to 1202, b 1 ms after its end was seen, then a again.
    EXPECT_EQ(Opened(), (std::vector<std::string>{"a.wav", "b.wav", "a.wav"}));
}

// --- closing ---

TEST_F(Slideshow, ClosingStopsTheMusicAndEveryTimer) {
    AddPictures({Red, Green});
    AddMusic({"a.wav"}, 60000);
    Start();
    Advance(1000);
    ASSERT_EQ(Media().Mode(), plat::TMPModes::mpPlaying);
    // Close runs while a 60 s file is playing. The player must be closed, and every timer must
    // stay quiet for the next 60 s.
    form->Close();
    EXPECT_FALSE(Media().IsOpen());
    const size_t shown = Screen().shown.size();
    Advance(60000);
    // Since no timer fires after Close, there are no new transitions and no new music opens.
    EXPECT_EQ(Screen().shown.size(), shown);
    EXPECT_EQ(Opened().size(), 1u);
    EXPECT_TRUE(form->MusicStopped);
}

TEST_F(Slideshow, RestartsTheStartUpOnEveryActivation) {
    AddPictures({Red, Green});
    Start();
    Advance(100);
    // Activating again restarts the start-up, so a new first transition comes 20 ms after it, at
    // 120.
    form->FormActivate();
    Advance(100);
    EXPECT_EQ(Starts(), (std::vector<int64_t>{20, 120}));
}

} // namespace
