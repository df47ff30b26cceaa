/*
 * Tests the play order filled for a preview, then runs the preview forms end to end through
 * RunPreview on the scripted window and system. Each form test writes a project into the fixture's
 * temporary folder and sets what the fake window's modal loop does through the stage's script. It
 * captures the created form so the script can send it keys, mouse moves and double clicks, then
 * reads the stage's counters and log after the form is gone. The cases cover cursor and
 * screen-saver state, the clipboard, the window style, the password question on closing, the exit
 * rules, deleting the project and refusing a file that is no project.
 */
#include "brindlewood/EngineError.h"
#include "engine/core/SharedRandom.h"
#include "engine/preview/PlayOrder.h"
#include "engine/preview/PreviewFlags.h"
#include "engine/preview/PreviewHelpers.h"
#include "platform/registry/Registry.h"
#include "tests/engine/preview/PreviewFakes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <set>

using namespace somnex;
using namespace somnex::test;

namespace {

// --- play order ---

struct OrderCase {
    // mode picks the order, count is how many items there are and previous is the item played
    // last; before and after are the queue going in and its expected content.
    const char* name;
    int32_t mode, count, previous;
    std::deque<int32_t> before, after;
};

class PlayOrder : public testing::TestWithParam<OrderCase> {};

// FillPlayOrder adds to the queue only when it is empty: a queue still holding 7 is left alone,
// whatever the count.
TEST_P(PlayOrder, FillsOnlyAnEmptyQueue) {
    const OrderCase& c = GetParam();
    std::deque<int32_t> queue = c.before;
    FillPlayOrder(c.mode, c.count, c.previous, queue);
    EXPECT_EQ(queue, c.after);
}

// Mode 0 lists the items in order, mode 1 shuffles them, and any other mode adds nothing; a count
// of zero or below also adds nothing. With two items and 0 played last the random order must be
// {1, 0}, while a single item is queued even though it was last.
INSTANTIATE_TEST_SUITE_P(Cases, PlayOrder,
                         testing::Values(OrderCase{"Ascending", 0, 4, 2, {}, {0, 1, 2, 3}},
                                         OrderCase{"NothingToOrder", 1, 0, -1, {}, {}},
                                         OrderCase{"NegativeCount", 0, -3, -1, {}, {}},
                                         OrderCase{"OneRandomEvenWhenItWasLast", 1, 1, 0, {}, {0}},
                                         OrderCase{"TwoRandomAvoidLast", 1, 2, 0, {}, {1, 0}},
                                         OrderCase{"QueueStillHolds", 0, 3, -1, {7}, {7}},
                                         OrderCase{"UnknownMode", 2, 3, -1, {}, {}}),
                         [](const auto& info) { return info.param.name; });

// Over many seeds: always a permutation, never starting with the last one, and every other
// position gets to start a cycle.
TEST(PlayOrderRandom, PermutationThatNeverRepeatsTheLastAtItsStart) {
    std::set<int32_t> starts;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        // The shared generator is reseeded each round, so each seed gives a different but
        // repeatable order.
        TheRandom().SetSeed(seed);
        std::deque<int32_t> queue;
        FillPlayOrder(1, 5, 3, queue);
        ASSERT_EQ(queue.size(), 5u);
        EXPECT_NE(queue.front(), 3) << seed;
        starts.insert(queue.front());
        // Sorting a copy shows the queue holds each of the five items once, with none lost or
        // doubled.
        std::deque<int32_t> sorted = queue;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::deque<int32_t>{0, 1, 2, 3, 4})) << seed;
    }
    EXPECT_EQ(starts, (std::set<int32_t>{0, 1, 2, 4}));
}

// --- the forms ---

enum class PasswordSetting { NoKey, NoValue, Zero, One, TextOne };

class PreviewForms : public testing::Test {
protected:
    void SetUp() override {
        // A store of this test's own: the desktop settings below must not meet another test's.
        ::setenv("SOMNEX_REGISTRY", (dir / "registry.db").c_str(), 1);
        // The preview flags are global and RunPreview sets them from the project; clearing them
        // keeps one test's exit settings out of the next.
        ThePreviewFlags() = {};
    }

    // Writes a project named Evening of the given kind with its exit and cursor settings. Flash
    // projects get .vcv and slideshows .pcv, and the name is fixed per kind, so each call rewrites
    // the same file.
    std::string Project(TPreviewKind kind, bool exitOnKey, bool exitOnMouse, bool showCursor = false) {
        std::string file = dir / (kind == TPreviewKind::Flash ? "movie.vcv" : "show.pcv");
        auto write = [&](TIniScrProject& p) {
            p.NewProject(file);
            p.ScrInfo.Name = "Evening";
            p.ControlSetting.RestoreNormalKey = exitOnKey;
            p.ControlSetting.RestoreMouse = exitOnMouse;
            p.ControlSetting.ShowMouseCursor = showCursor;
            p.WriteProject();
            p.CloseProject();
        };
        if (kind == TPreviewKind::Flash) {
            TIniVCVProjectFile p;
            write(p);
        } else {
            TIniPCVProjectFile p;
            write(p);
        }
        return file;
    }

    // NoKey writes nothing and NoValue opens the desktop key but writes no value. The others write
    // ScreenSaveUsePassword as the integer 0, the integer 1 or the text "1".
    void SetPassword(PasswordSetting setting) {
        if (setting == PasswordSetting::NoKey) return;
        plat::Registry r(plat::HKEY_CURRENT_USER);
        ASSERT_TRUE(r.OpenKey("Control Panel\\Desktop", true));
        if (setting == PasswordSetting::Zero) r.WriteInteger("ScreenSaveUsePassword", 0);
        if (setting == PasswordSetting::One) r.WriteInteger("ScreenSaveUsePassword", 1);
        if (setting == PasswordSetting::TextOne) r.WriteString("ScreenSaveUsePassword", "1");
    }

    // Runs the preview with forms no script can reach; RunCapturing below also keeps the form in
    // playing.
    bool Run(TPreviewKind kind, const std::string& file, int32_t runMode, bool deleteAfter = false) {
        return RunPreview(kind, file, deleteAfter, runMode, sys.Players());
    }
    // The fake window logs "closed" only when a close request passed the close query, so a refused
    // close leaves it out.
    bool Closed() const {
        return std::find(sys.stage.log.begin(), sys.stage.log.end(), "closed") != sys.stage.log.end();
    }
    // A key release as the window forwards it, to whichever form is playing.
    static void KeyUp(TPreviewPlayer& form, int32_t key) { form.FormKeyUp(key); }

    TempFolder dir;
    FakeSystem sys;
    // Set by the capturing factory to the form it made last; meant for use inside the script,
    // while RunPreview is running that form.
    TPreviewPlayer* playing = nullptr;
    // Remembers the form so a script can send it input.
    TPlayerFactory Capturing() {
        // Wraps the fake system's factory so each form it makes is noted in playing before
        // RunPreview takes it.
        return [this, make = sys.Players()](TPreviewKind kind) {
            auto form = make(kind);
            playing = form.get();
            return form;
        };
    }
    bool RunCapturing(TPreviewKind kind, const std::string& file, int32_t runMode, bool deleteAfter = false) {
        return RunPreview(kind, file, deleteAfter, runMode, Capturing());
    }
};

// While shown, the cursor has been hidden once and the form is the multi-display manager's preview
// form; the double click ends the preview. Afterwards everything is put back: screen-saver flag
// off, cursor counter at 0, manager emptied, and no .~pp working copy beside the project.
TEST_F(PreviewForms, ShownFormHidesCursorRunsAsScreenSaverAndPutsAllBack) {
    std::string file = Project(TPreviewKind::Slideshow, true, true);
    sys.stage.clipboard = Clip::Text;
    sys.stage.script = [&] {
        EXPECT_EQ(sys.stage.cursorCounter, -1);
        EXPECT_EQ(TheMultiDisplayManager().PreviewForm(), dynamic_cast<IPreviewForm*>(playing));
        playing->DoubleClick();
    };
    EXPECT_TRUE(RunCapturing(TPreviewKind::Slideshow, file, 0));
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(sys.stage.runningDuringScript);
    EXPECT_FALSE(sys.stage.screenSaverRunning);
    EXPECT_EQ(sys.stage.cursorCounter, 0);
    EXPECT_EQ(sys.stage.clipboard, Clip::Text); // text is no screen picture: it stays
    EXPECT_EQ(sys.stage.caption, "Evening");
    // The window is moved to the screen origin before anything else is logged.
    EXPECT_EQ(sys.stage.log.front(), "move 0,0");
    EXPECT_NE(std::find(sys.stage.log.begin(), sys.stage.log.end(), "foreground"), sys.stage.log.end());
    EXPECT_NE(std::find(sys.stage.log.begin(), sys.stage.log.end(), "width 0"), sys.stage.log.end());
    EXPECT_EQ(TheMultiDisplayManager().PreviewForm(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(file + ".~pp"));
}

TEST_F(PreviewForms, ScreenPicturesNeverOutliveThePreview) {
    std::string file = Project(TPreviewKind::Flash, false, false);
    // Text on the clipboard is cleared by the screenshot key during the preview. A bitmap that
    // appears later is cleared when the preview ends.
    sys.stage.clipboard = Clip::Text;
    sys.stage.script = [&] {
        KeyUp(*playing, VK_SNAPSHOT); // not Escape: with both exits off only Escape ends it
        EXPECT_EQ(sys.stage.clipboard, Clip::Empty);
        EXPECT_FALSE(Closed());
        sys.stage.clipboard = Clip::Bitmap;
        KeyUp(*playing, VK_ESCAPE);
    };
    EXPECT_TRUE(RunCapturing(TPreviewKind::Flash, file, 0));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(sys.stage.clipboard, Clip::Empty);
}

// Only the low byte of the run mode chooses the window style: 257 & 0xFF is 1, so 257 sets
// stay-on-top like 1 and 256 clears it like 0. Mode 2 leaves the style untouched.
TEST_F(PreviewForms, RunModeSetsTheStyleFromItsLowByte) {
    struct Case {
        int32_t mode;
        bool styleSet, onTop;
    };
    std::string file = Project(TPreviewKind::Slideshow, true, true);
    for (Case c : {Case{0, true, false}, Case{1, true, true}, Case{2, false, false}, Case{256, true, false},
                   Case{257, true, true}}) {
        // A fresh stage for each case, so stayOnTopSet reflects only this run.
        sys.stage = {};
        sys.stage.script = [&] { playing->DoubleClick(); };
        EXPECT_TRUE(RunCapturing(TPreviewKind::Slideshow, file, c.mode)) << c.mode;
        EXPECT_EQ(sys.stage.stayOnTopSet, c.styleSet) << c.mode;
        EXPECT_EQ(sys.stage.onTop, c.onTop) << c.mode;
    }
}

struct CloseCase {
    const char* name;
    int32_t runMode;
    PasswordSetting setting;
    PasswordLib library;
    bool closes;
    int asked;
};

class ClosingQuery : public PreviewForms, public testing::WithParamInterface<CloseCase> {};

// Pressing A asks to close. The password is checked only in run mode 1, with ScreenSaveUsePassword
// set, a library loaded and its verify function present; asked is the number of verify calls
// expected.
TEST_P(ClosingQuery, AsksForThePasswordOnlyInScreenSaverMode) {
    const CloseCase& c = GetParam();
    SetPassword(c.setting);
    sys.stage.library = c.library;
    std::string file = Project(TPreviewKind::Slideshow, true, true);
    int arrowDuringQuestion = 0;
    // Records the arrow-cursor balance while the question is open: the arrow is shown for the
    // question (1) and hidden again afterwards (0).
    sys.stage.duringPassword = [&] { arrowDuringQuestion = sys.stage.arrowCursors; };
    sys.stage.script = [&] { KeyUp(*playing, 'A'); };
    EXPECT_TRUE(RunCapturing(TPreviewKind::Slideshow, file, c.runMode));
    EXPECT_EQ(Closed(), c.closes);
    EXPECT_EQ(sys.stage.verifyCalls, c.asked);
    if (c.asked) {
        EXPECT_NE(sys.stage.verifyWindow, nullptr);
        EXPECT_EQ(arrowDuringQuestion, 1);
    }
    EXPECT_EQ(sys.stage.arrowCursors, 0);
}

// The value stored as text still asks, so it counts as set. A wrong password keeps the preview
// open. A missing key, value, library or verify function lets it close without asking.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingQuery,
    testing::Values(CloseCase{"NormalModeNeverAsks", 0, PasswordSetting::One, PasswordLib::Wrong, true, 0},
                    CloseCase{"NoDesktopKey", 1, PasswordSetting::NoKey, PasswordLib::Wrong, true, 0},
                    CloseCase{"NoValue", 1, PasswordSetting::NoValue, PasswordLib::Wrong, true, 0},
                    CloseCase{"ValueZero", 1, PasswordSetting::Zero, PasswordLib::Wrong, true, 0},
                    CloseCase{"RightPassword", 1, PasswordSetting::One, PasswordLib::Right, true, 1},
                    CloseCase{"WrongPassword", 1, PasswordSetting::One, PasswordLib::Wrong, false, 1},
                    CloseCase{"ValueAsText", 1, PasswordSetting::TextOne, PasswordLib::Wrong, false, 1},
                    CloseCase{"NoLibrary", 1, PasswordSetting::One, PasswordLib::None, true, 0},
                    CloseCase{"NoVerifyFunction", 1, PasswordSetting::One, PasswordLib::NoFunction, true, 0},
                    CloseCase{"OtherModeNeverAsks", 2, PasswordSetting::One, PasswordLib::Wrong, true, 0}),
    [](const auto& info) { return info.param.name; });

// The key that confirms the password question must not start another close request; after a
// wrong password the preview plays on, and the right one ends it.
TEST_F(PreviewForms, KeysDuringThePasswordQuestionCloseNothing) {
    // Both form kinds keep this rule; the stage and the project are made anew for each.
    for (TPreviewKind kind : {TPreviewKind::Slideshow, TPreviewKind::Flash}) {
        sys.stage = {};
        SetPassword(PasswordSetting::One);
        sys.stage.library = PasswordLib::Wrong;
        std::string file = Project(kind, true, true);
        // Enter (13) arrives while the question is open, as the key that confirms it would.
        sys.stage.duringPassword = [&] { KeyUp(*playing, 13); };
        sys.stage.script = [&] {
            KeyUp(*playing, 'A');
            EXPECT_FALSE(Closed());
            // Only one close request after two keys: Enter during the question started none, and
            // the check is over by now.
            EXPECT_EQ(sys.stage.closeRequests, 1);
            EXPECT_FALSE(playing->PasswordCheckActive);
            sys.stage.library = PasswordLib::Right;
            KeyUp(*playing, 'A');
        };
        EXPECT_TRUE(RunCapturing(kind, file, 1));
        EXPECT_TRUE(Closed());
        // The second A made the second request and the second verify, which the right password let
        // through.
        EXPECT_EQ(sys.stage.closeRequests, 2);
        EXPECT_EQ(sys.stage.verifyCalls, 2);
    }
}

enum class Input { Key, Escape, Jump16, Steps10, DoubleClick };

struct ExitCase {
    const char* name;
    TPreviewKind kind;
    bool exitOnKey, exitOnMouse;
    Input input;
    bool ends;
};

class ExitRule : public PreviewForms, public testing::WithParamInterface<ExitCase> {};

TEST_P(ExitRule, EndsThePreviewOnlyWhenTheProjectSaysSo) {
    const ExitCase& c = GetParam();
    std::string file = Project(c.kind, c.exitOnKey, c.exitOnMouse);
    sys.stage.script = [&] {
        // The mouse point is noted at (100, 100) first. Jump16 is then 16 pixels down from it, and
        // Steps10 is fifty moves of 10 pixels on each axis, 500 in all, which must still not
        // count.
        TheMouseMeasure().SetPoint(100, 100);
        switch (c.input) {
        case Input::Key:
            KeyUp(*playing, 'A');
            break;
        case Input::Escape:
            KeyUp(*playing, VK_ESCAPE);
            break;
        case Input::Jump16:
            playing->MouseMove(100, 116);
            break;
        case Input::Steps10:
            for (int32_t i = 1; i <= 50; ++i) playing->MouseMove(100 + 10 * i, 100 - 10 * i);
            break;
        case Input::DoubleClick:
            playing->DoubleClick();
            break;
        }
    };
    EXPECT_TRUE(RunCapturing(c.kind, file, 0));
    EXPECT_EQ(Closed(), c.ends);
    // The global flags are left holding the project's exit settings.
    EXPECT_EQ(ThePreviewFlags().ExitOnKey, c.exitOnKey);
    EXPECT_EQ(ThePreviewFlags().ExitOnMouse, c.exitOnMouse);
}

constexpr TPreviewKind S = TPreviewKind::Slideshow;
constexpr TPreviewKind F = TPreviewKind::Flash;

// The two kinds differ. In a slideshow, Escape is just a key, and a double click ends it even with
// both exits off. In Flash, Escape ends it only when both exits are off, a double click never
// does, and other keys need the key exit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExitRule,
    testing::Values(ExitCase{"SlideKey", S, true, false, Input::Key, true},
                    ExitCase{"SlideKeyOff", S, false, true, Input::Key, false},
                    ExitCase{"SlideEscapeIsAnyKey", S, false, false, Input::Escape, false},
                    ExitCase{"SlideJump", S, false, true, Input::Jump16, true},
                    ExitCase{"SlideJumpMouseOff", S, true, false, Input::Jump16, false},
                    ExitCase{"SlideSlowDrag", S, false, true, Input::Steps10, false},
                    ExitCase{"SlideDoubleClick", S, false, false, Input::DoubleClick, true},
                    ExitCase{"FlashKey", F, true, false, Input::Key, true},
                    ExitCase{"FlashEscapeMouseOn", F, false, true, Input::Escape, false},
                    ExitCase{"FlashEscapeBothOff", F, false, false, Input::Escape, true},
                    ExitCase{"FlashOtherKeyBothOff", F, false, false, Input::Key, false},
                    ExitCase{"FlashJump", F, false, true, Input::Jump16, true},
                    ExitCase{"FlashSlowDrag", F, false, true, Input::Steps10, false},
                    ExitCase{"FlashDoubleClick", F, true, true, Input::DoubleClick, false}),
    [](const auto& info) { return info.param.name; });

// ShowMouseCursor decides whether the Flash form hides the cursor (counter -1) or leaves it shown
// (0); either way the counter is back at 0 afterwards.
TEST_F(PreviewForms, FlashShowsTheCursorWhenAskedAndLeavesItAsItWas) {
    for (bool show : {false, true}) {
        sys.stage = {};
        std::string file = Project(F, true, true, show);
        int during = 99;
        sys.stage.script = [&] {
            during = sys.stage.cursorCounter;
            KeyUp(*playing, 'A');
        };
        EXPECT_TRUE(RunCapturing(F, file, 0));
        EXPECT_EQ(during, show ? 0 : -1) << show;
        EXPECT_EQ(sys.stage.cursorCounter, 0) << show;
    }
}

TEST_F(PreviewForms, DeletesTheProjectOnlyInNormalModeAndNeverLeavesAWorkingCopy) {
    struct Case {
        TPreviewKind kind;
        int32_t mode;
        bool deleteAfter, gone;
    };
    // Deleting needs both deleteAfter and run mode 0; modes 1 and 2 keep the file even when asked
    // to delete it.
    for (Case c : {Case{S, 0, true, true}, Case{S, 1, true, false}, Case{S, 0, false, false},
                   Case{F, 0, true, true}, Case{F, 2, true, false}}) {
        sys.stage = {};
        std::string file = Project(c.kind, true, true);
        sys.stage.script = [&] { KeyUp(*playing, 'A'); };
        EXPECT_TRUE(RunCapturing(c.kind, file, c.mode, c.deleteAfter));
        EXPECT_EQ(!std::filesystem::exists(file), c.gone) << c.mode << c.deleteAfter;
        EXPECT_FALSE(std::filesystem::exists(file + ".~pp"));
        // Clears whatever is left so the next case's check starts with no file.
        std::filesystem::remove(file);
    }
}

// Delete-after-preview takes only a host's temporary project: a file loaded as a project of the
// form's kind and played without an error box; never what merely opened as an old slideshow.
TEST_F(PreviewForms, DeletesOnlyAProjectOfItsKindThatPlayedWithoutAnError) {
    struct Case {
        const char* name;
        TPreviewKind kind;
        const char* bytes; // nullptr: a project of kind `made`
        TPreviewKind made;
        bool errorShown, gone;
    };
    // The file is deleted only for the real projects of the form's kind and the slideshow header
    // with version 1.2. Plain text, an empty file, stray bytes, a project of the other kind, or a
    // run that showed an error box all keep it.
    for (const Case& c :
         {Case{"slideshow", S, nullptr, S, false, true}, Case{"movies", F, nullptr, F, false, true},
          Case{"old slideshow", S, "[FileInfo]\r\nVersion=1.2\r\n", S, false, true},
          Case{"text", S, "shopping list\n", S, false, false}, Case{"empty", S, "", S, false, false},
          Case{"random bytes", S, "\x89\x01\xFE\x7F[\xC3", S, false, false},
          Case{"flash project as slideshow", S, nullptr, F, false, false},
          Case{"slideshow as flash project", F, nullptr, S, false, false},
          Case{"error box", S, nullptr, S, true, false}}) {
        sys.stage = {};
        std::string file = Project(c.made, true, true);
        // Overwrites the written project with these bytes, in binary mode so nothing is
        // translated.
        if (c.bytes) std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        sys.stage.script = [&] {
            // Marks the form as if it had shown an error box, before the key ends it.
            if (c.errorShown) playing->ErrorShown = true;
            KeyUp(*playing, 'A');
        };
        EXPECT_TRUE(RunCapturing(c.kind, file, 0, true)) << c.name;
        EXPECT_EQ(!std::filesystem::exists(file), c.gone) << c.name;
        EXPECT_FALSE(std::filesystem::exists(file + ".~pp")) << c.name;
        std::filesystem::remove(file);
    }
}

TEST_F(PreviewForms, AFileThatIsNoProjectIsRefusedAndNothingStays) {
    std::string plain = dir / "notes.ini";
    // A header with version 2.0 is not accepted as a project of either kind.
    std::ofstream(plain) << "[FileInfo]\r\nVersion=2.0\r\n";
    struct Case {
        TPreviewKind kind;
        std::string file, message;
    };
    for (const Case& c : {Case{F, plain, "\"" + plain + "\" is not a Flash project."},
                          Case{S, plain, "\"" + plain + "\" is not a slideshow project."}}) {
        // The listing taken before the run shows that neither a working copy nor any other file is
        // left behind.
        const std::string before = dir.Listing();
        try {
            // RunPreview refuses by throwing EngineError with a message naming the kind; returning
            // at all counts as a failure.
            Run(c.kind, c.file, 0);
            ADD_FAILURE() << "no error for " << c.file;
        } catch (const EngineError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(dir.Listing(), before);
        // The refused run must not have registered a preview form or switched the screen-saver
        // flag on.
        EXPECT_EQ(TheMultiDisplayManager().PreviewForm(), nullptr);
        EXPECT_FALSE(sys.stage.screenSaverRunning);
    }
}

} // namespace
