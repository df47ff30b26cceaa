// The Flash player on a virtual clock and fake movie controls: the order of the movies, what a
// missing or unloadable movie does, looping a single movie, and what reaches the movie.
#include "engine/preview/PreviewFlags.h"
#include "engine/preview/PreviewHelpers.h"
#include "tests/engine/preview/PreviewFakes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace somnex;
using namespace somnex::test;
using plat::MovieInput;

namespace {

// Tests fill this by aggregate order: movies, orderMode, allowMouse, exitOnMouse, scaleMode,
// quality. So {{"a.swf"}, 0, false, true} turns on only exitOnMouse.
struct FlashProject {
    std::vector<std::string> movies; // names; a name starting with "-" is listed but has no file
    int32_t orderMode = 0;
    bool allowMouse = false, exitOnMouse = false;
    int32_t scaleMode = 2, quality = 3;
};

class FlashPlayer : public testing::Test {
protected:
    // The preview flags are shared state, so each test starts from their defaults.
    void SetUp() override { ThePreviewFlags() = {}; }

    std::string Make(const FlashProject& f) {
        std::string file = dir / "movies.vcv";
        TIniVCVProjectFile p;
        p.NewProject(file);
        p.ControlSetting.RestoreNormalKey = true;
        p.ControlSetting.RestoreMouse = f.exitOnMouse;
        p.ControlSetting.AllowMouseEvent = f.allowMouse;
        p.FlashSetting.OrderMode = f.orderMode;
        p.FlashSetting.ScaleMode = f.scaleMode;
        p.FlashSetting.Quality = f.quality;
        p.WriteProject();
        for (size_t i = 0; i < f.movies.size(); ++i) {
            // Each name must be non-empty, because its first character is read.
            const bool missing = f.movies[i][0] == '-';
            const std::string name = missing ? f.movies[i].substr(1) : f.movies[i];
            if (!missing) {
                std::ofstream(dir / name) << "movie";
                // The fake treats a movie as loadable only while it has a length here. Tests erase
                // an entry to make that movie unplayable.
                sys.movies.lengths[dir / name] = 500;
            }
            // Missing movies are still written into the list, under the name without its "-".
            p.WriteFlash(int32_t(i), {name, dir / name});
        }
        p.SetFlashCount(int32_t(f.movies.size()));
        p.CloseProject();
        return file;
    }

    // Runs the preview; Script plays while it is shown and ends it with a key.
    void Run(const FlashProject& f, std::function<void()> Script) {
        std::string file = Make(f);
        // The script runs while the preview is shown. The key-up then ends it. An ASSERT inside
        // returns only from this lambda.
        sys.stage.script = [&] {
            Script();
            ASSERT_NE(playing, nullptr);
            playing->FormKeyUp('A');
        };
        RunPreview(TPreviewKind::Flash, file, false, 0, [&](TPreviewKind kind) {
            auto form = sys.Players()(kind);
            // playing does not own the form; it is valid only while RunPreview runs.
            playing = form.get();
            return form;
        });
    }

    // Lets the player run: each loaded movie finishes loading and plays to its end.
    void PlayMovies(int Count) {
        // The first 10 ms let the player load its first movie.
        sys.slideshow.clock.Advance(10);
        for (int i = 0; i < Count; ++i) {
            if (sys.movies.current) sys.movies.current->FinishLoading();
            // Each round finishes the current load, then 1000 ms pass, beyond the 500 ms length,
            // so the movie ends and the next one loads.
            sys.slideshow.clock.Advance(1000);
        }
    }

    std::vector<std::string> Loads() const {
        std::vector<std::string> loads;
        for (const auto& l : sys.movies.log)
            if (l.rfind("load 0 ", 0) == 0) loads.push_back(l.substr(7));
        return loads;
    }

    TempFolder dir;
    FakeSystem sys;
    TPreviewPlayer* playing = nullptr;
};

TEST_F(FlashPlayer, ListOrderSkipsAMissingMovie) {
    Run({{"a.swf", "-b.swf", "c.swf"}}, [&] { PlayMovies(5); });
    // Five rounds give six loads: the first one plus one after each finished movie. b.swf has no
    // file and never loads.
    EXPECT_EQ(Loads(), (std::vector<std::string>{"a.swf", "c.swf", "a.swf", "c.swf", "a.swf", "c.swf"}));
    EXPECT_EQ(sys.movies.live, 0) << "closing releases the control";
}

TEST_F(FlashPlayer, RandomOrderPlaysEachMovieOncePerCycle) {
    // Order mode 1 with eight rounds gives nine loads, checked in three groups of three, each
    // group holding every movie once.
    Run({{"a.swf", "b.swf", "c.swf"}, 1}, [&] { PlayMovies(8); });
    std::vector<std::string> loads = Loads();
    ASSERT_EQ(loads.size(), 9u);
    for (size_t cycle = 0; cycle < 9; cycle += 3) {
        std::vector<std::string> part(loads.begin() + long(cycle), loads.begin() + long(cycle) + 3);
        std::sort(part.begin(), part.end());
        EXPECT_EQ(part, (std::vector<std::string>{"a.swf", "b.swf", "c.swf"})) << cycle;
    }
}

TEST_F(FlashPlayer, ASingleMovieIsRestartedOnceAndThenLoopsByItself) {
    Run({{"a.swf"}}, [&] {
        PlayMovies(1);
        sys.slideshow.clock.Advance(60000);
        ASSERT_NE(sys.movies.current, nullptr);
        EXPECT_TRUE(sys.movies.current->IsPlaying());
    });
    // The single movie is loaded and played once, then looped without being reloaded, although 60
    // s pass.
    EXPECT_EQ(sys.movies.log, (std::vector<std::string>{"load 0 a.swf", "play", "loop"}));
}

TEST_F(FlashPlayer, TheControlGetsTheProjectSettings) {
    Run({{"a.swf"}, 0, false, false, 1, 2}, [&] {
        sys.slideshow.clock.Advance(10);
        FakeMovieControl* c = sys.movies.current;
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->menu);
        EXPECT_EQ(c->background, -1);
        EXPECT_EQ(c->scaleMode, 1);
        EXPECT_EQ(c->quality, 2);
        EXPECT_FALSE(c->loop);
        EXPECT_TRUE(c->placed);
    });
}

TEST_F(FlashPlayer, NothingToPlayLeavesTheScreenBlackWithoutAMessageBox) {
    for (FlashProject f : {FlashProject{{}}, FlashProject{{"-gone.swf", "-lost.swf"}}}) {
        // sys is shared across the loop, so the movie fake is reset for each case.
        sys.movies = {};
        Run(f, [&] { sys.slideshow.clock.Advance(1000); });
        EXPECT_TRUE(Loads().empty());
        EXPECT_TRUE(sys.boxes.empty());
    }
}

TEST_F(FlashPlayer, AnUnplayableMovieIsSkippedWithOneLineThatNamesIt) {
    // The bad movie, first or in the middle, cannot be played: its backend either fails it or never
    // makes it ready.
    for (const std::string bad : {"a.swf", "b.swf"})
        for (bool backendFails : {true, false}) {
            SCOPED_TRACE(bad + (backendFails ? ", failed by the backend" : ", never ready"));
            sys.movies = {};
            Run({{"a.swf", "b.swf", "c.swf"}}, [&] {
                // The length is erased after the preview has started, so the bad movie is already
                // in the list but cannot be played.
                sys.movies.lengths.erase(dir / bad);
                for (int i = 0; i < 7; ++i) {
                    sys.slideshow.clock.Advance(10);
                    FakeMovieControl* c = sys.movies.current;
                    ASSERT_NE(c, nullptr);
                    // The last load is the movie the player is waiting for now.
                    if (Loads().back() != bad) {
                        c->FinishLoading();
                        sys.slideshow.clock.Advance(1000);
                    } else if (backendFails) {
                        c->Fail("no decoder");
                    } else {
                        // Waiting the whole load limit makes the player give up on the movie.
                        sys.slideshow.clock.Advance(kMovieLoadLimitMs);
                    }
                }
            });
            std::vector<std::string> loads = Loads();
            ASSERT_GE(loads.size(), 7u);
            // Only the first seven loads are compared, one per round.
            loads.resize(7);
            EXPECT_EQ(loads, (std::vector<std::string>{"a.swf", "b.swf", "c.swf", "a.swf", "b.swf", "c.swf",
                                                       "a.swf"}));
            ASSERT_EQ(sys.movies.skipped.size(), 1u) << "named once, however often it comes round";
            EXPECT_NE(sys.movies.skipped[0].find(dir / bad), std::string::npos) << sys.movies.skipped[0];
            EXPECT_NE(sys.movies.skipped[0].find(backendFails ? "no decoder" : "within 10 seconds"),
                      std::string::npos)
                << sys.movies.skipped[0];
        }
}

TEST_F(FlashPlayer, APlayerThatHadToStartFirstGetsTheFullLoadTimeAfterwards) {
    Run({{"a.swf", "b.swf"}}, [&] {
        sys.slideshow.clock.Advance(10);
        FakeMovieControl* c = sys.movies.current;
        ASSERT_NE(c, nullptr);
        sys.slideshow.clock.Advance(kMovieLoadLimitMs - 1000);
        c->OnReadyStateChange(plat::kMovieLoading);
        // The loading notice came 10 + (limit - 1000) ms after the start. The next wait of limit -
        // 1000 ms stays under a full limit counted from that notice, so nothing is skipped.
        sys.slideshow.clock.Advance(kMovieLoadLimitMs - 1000);
        c->FinishLoading();
    });
    EXPECT_TRUE(sys.movies.skipped.empty()) << sys.movies.skipped.front();
    // The key ends the preview before a.swf can finish, so b.swf is never loaded.
    EXPECT_EQ(Loads(), std::vector<std::string>{"a.swf"});
}

TEST_F(FlashPlayer, WhenNoMovieCanBePlayedTheFormStaysBlackAndStillEndsByKey) {
    const FlashProject lists[] = {
        {{"a.swf", "b.swf"}},             // neither loads
        {{"a.swf", "-gone.swf"}},         // one never loads, one is missing
        {{"-gone.swf", "-lost.swf"}},     // nothing exists
        {{"a.swf", "b.swf", "c.swf"}, 1}, // random order
        {{"a.swf", "b.swf"}, 7},          // always the first
    };
    for (const FlashProject& f : lists) {
        sys.movies = {};
        // closeRequests is reset so each case must end by exactly one request.
        sys.stage.closeRequests = 0;
        Run(f, [&] {
            // With no lengths, no movie can load; 120 s gives each movie time to pass its load
            // limit.
            sys.movies.lengths.clear();
            sys.slideshow.clock.Advance(120000);
        });
        std::vector<std::string> loads = Loads();
        std::sort(loads.begin(), loads.end());
        // After sorting, unique returning end means no name was loaded twice.
        EXPECT_EQ(std::unique(loads.begin(), loads.end()), loads.end()) << "each movie is tried once";
        // With mode 7 only the first movie is tried, so one is skipped. In the other cases every
        // listed movie is named once, the missing ones too.
        EXPECT_EQ(sys.movies.skipped.size(), f.orderMode == 7 ? 1u : f.movies.size());
        EXPECT_EQ(sys.stage.closeRequests, 1) << "the key of the script ended it";
    }
}

TEST_F(FlashPlayer, MouseInputReachesTheMovieOnlyAsTheProjectAllows) {
    struct Case {
        MovieInput input;
        bool keptWhenDisallowed, keptWhenAllowed;
    };
    // Right button presses and releases are kept both ways. Left, middle and wheel input is kept
    // only when the project disallows mouse events. Right double clicks and other input are never
    // kept.
    const Case cases[] = {
        {MovieInput::LeftDown, true, false},          {MovieInput::LeftUp, true, false},
        {MovieInput::LeftDoubleClick, true, false},   {MovieInput::MiddleDown, true, false},
        {MovieInput::MiddleDoubleClick, true, false}, {MovieInput::Wheel, true, false},
        {MovieInput::RightDown, true, true},          {MovieInput::RightUp, true, true},
        {MovieInput::RightDoubleClick, false, false}, {MovieInput::Other, false, false},
    };
    for (bool allow : {false, true}) {
        sys.movies = {};
        Run({{"a.swf"}, 0, allow}, [&] {
            sys.slideshow.clock.Advance(10);
            ASSERT_NE(sys.movies.current, nullptr);
            for (const Case& c : cases)
                EXPECT_EQ(sys.movies.current->Input(c.input),
                          allow ? c.keptWhenAllowed : c.keptWhenDisallowed)
                    << int(c.input) << " allow " << allow;
        });
    }
}

TEST_F(FlashPlayer, AJumpOfTheMouseOverTheMovieEndsThePreview) {
    Run({{"a.swf"}, 0, false, true}, [&] {
        sys.slideshow.clock.Advance(10);
        FakeMovieControl* c = sys.movies.current;
        ASSERT_NE(c, nullptr);
        TheMouseMeasure().SetPoint(200, 200);
        // Twenty moves in 10-pixel steps, up to x = 400, leave the preview open. The next move, to
        // x = 416, requests the close.
        for (int32_t i = 1; i <= 20; ++i) EXPECT_FALSE(c->Input(MovieInput::MouseMove, 200 + 10 * i, 200));
        EXPECT_EQ(sys.stage.closeRequests, 0);
        EXPECT_FALSE(c->Input(MovieInput::MouseMove, 400 + 16, 200)); // the move itself still passes
        EXPECT_EQ(sys.stage.closeRequests, 1);
        // The control is released as soon as the form closes, not later.
        EXPECT_EQ(sys.movies.live, 0) << "the control went with the closed form";
        sys.slideshow.clock.Advance(1000);
        EXPECT_EQ(Loads().size(), 1u) << "nothing plays after the close";
    });
}

} // namespace
