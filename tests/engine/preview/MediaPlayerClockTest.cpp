// The media player clock on the in-memory player: the order of its reports, the one final
// stopped report, failures, and the commands that act only in some modes.
#include "engine/preview/MediaPlayerClock.h"
#include "platform/media/FakeMediaPlayer.h"
#include "tests/engine/preview/SlideshowFakes.h"

#include <gtest/gtest.h>

using namespace somnex;
using namespace somnex::test;
using plat::TMPModes;

namespace {

// Each test starts with a clock polling the fake player every 500 ms, and every clock callback
// appends a line to one log. The tests therefore compare both which reports came and their order.
class Clock : public testing::Test {
protected:
    void SetUp() override {
        // song.wav lasts 1200 ms; noise.wav, used below, is given no length and is expected to
        // fail to open.
        media.Lengths["song.wav"] = 1200;
        clock.MediaPlayer = &media;
        clock.SetInterval(500);
        clock.OnBeforeOpenMedia = [this](TMediaPlayerClock&) { events.push_back("before open"); };
        clock.OnOpenMedia = [this](TMediaPlayerClock&) { events.push_back("open"); };
        clock.OnAfterPlayMedia = [this](TMediaPlayerClock&) { events.push_back("after play"); };
        clock.OnMediaState = [this](TMediaPlayerClock&, TMPModes m) {
            events.push_back("state " + std::to_string(int(m)));
        };
        clock.OnError = [this](TMediaPlayerClock&, const std::string& text) {
            events.push_back("error " + text);
        };
    }

    // Declared before media and clock because both are built from it, and members initialize in
    // declaration order.
    VirtualTimers timers;
    // The fake player takes its time from the virtual timers, so its position moves only when a
    // test advances them.
    plat::FakeMediaPlayer media{[this] { return timers.Now(); }};
    TMediaPlayerClock clock{timers.Factory()};
    std::vector<std::string> events;
};

// The polls at 500 and 1000 ms find the 1200 ms song playing, giving the two "state 2". The poll
// at 1500 finds it ended, reports once more and stops polling, so the rest of the 5000 ms adds
// nothing.
TEST_F(Clock, PlaysReportsEachPollAndTheFinalStopOnce) {
    clock.Play("song.wav");
    EXPECT_TRUE(clock.Polling());
    // Play puts the player into milliseconds, the unit Position and MediaLength are compared in.
    EXPECT_EQ(media.TimeFormat(), plat::TMPTimeFormats::tfMilliseconds);
    timers.Advance(5000);
    EXPECT_EQ(events, (std::vector<std::string>{"before open", "open", "after play", "state 2", "state 2",
                                                "state 1"}));
    EXPECT_FALSE(clock.Polling());
    EXPECT_EQ(clock.Position(), 1200);
    EXPECT_EQ(clock.MediaLength(), 1200);
}

// Timers fire while the real device waits for the backend: the clock must not report on the
// file it is replacing meanwhile.
TEST_F(Clock, ReopeningReportsNothingAboutThePreviousFile) {
    clock.Play("song.wav");
    timers.Advance(600);
    events.clear();
    // The second Play advances time by 1000 ms while the file opens, so poll ticks fire mid-open;
    // none of them may produce a state report.
    media.WhileOpening = [this] { timers.Advance(1000); };
    clock.Play("song.wav");
    EXPECT_EQ(events, (std::vector<std::string>{"before open", "open", "after play"}));
}

TEST_F(Clock, AFileThatCannotBeOpenedReportsAnErrorAndNothingElse) {
    clock.Play("song.wav");
    // The failed open gives "before open" and the error but no "open" or "after play", and the
    // first song's polling is not resumed.
    clock.Play("noise.wav");
    timers.Advance(5000);
    EXPECT_EQ(events, (std::vector<std::string>{"before open", "open", "after play", "before open",
                                                "error The media file \"noise.wav\" cannot be played."}));
    EXPECT_FALSE(clock.Polling());
}

TEST_F(Clock, AFailureWhilePlayingStopsPollingWithAnError) {
    clock.Play("song.wav");
    events.clear();
    // From here on the fake fails while playing; the clock reports only the error, with no state
    // report before or after it.
    media.FailWhilePlaying = "device lost";
    timers.Advance(2000);
    EXPECT_EQ(events, (std::vector<std::string>{"error device lost"}));
    EXPECT_FALSE(clock.Polling());
}

TEST_F(Clock, PauseTogglesStopKeepsThePositionAndCloseEndsTheDevice) {
    clock.Play("song.wav");
    timers.Advance(300);
    clock.Pause();
    EXPECT_EQ(media.Mode(), TMPModes::mpPaused);
    // While paused, 10 s of virtual time leave the position at 300 ms.
    timers.Advance(10000);
    EXPECT_EQ(clock.Position(), 300);
    clock.Pause();
    EXPECT_EQ(media.Mode(), TMPModes::mpPlaying);
    clock.Stop();
    EXPECT_EQ(media.Mode(), TMPModes::mpStopped);
    clock.RePlay();
    EXPECT_EQ(media.Mode(), TMPModes::mpPlaying);
    clock.Close();
    EXPECT_EQ(media.Mode(), TMPModes::mpNotReady);
    // Commands with nothing to act on do nothing.
    clock.Stop();
    clock.Pause();
    clock.Step();
    // None of the commands sent after Close reopened the device.
    EXPECT_FALSE(media.IsOpen());
}

TEST_F(Clock, GoPositionSeeksAndPlaysOnStepAndBackOnlyWhilePlaying) {
    clock.Play("song.wav");
    clock.Stop();
    // Step while stopped sends nothing: the last player command is still the stop.
    clock.Step();
    EXPECT_EQ(media.Log.back(), "stop");
    // Seeking to 700 ms also starts playback and polling again.
    clock.GoPosition(700);
    EXPECT_TRUE(clock.Polling());
    EXPECT_EQ(media.Mode(), TMPModes::mpPlaying);
    EXPECT_EQ(clock.Position(), 700);
    // While playing, one step forward and one back each reach the player exactly once, and the
    // position is 700 again afterwards.
    clock.Step();
    clock.Back();
    EXPECT_EQ(clock.Position(), 700);
    EXPECT_EQ(std::count(media.Log.begin(), media.Log.end(), "step 1"), 1);
    EXPECT_EQ(std::count(media.Log.begin(), media.Log.end(), "step -1"), 1);
}

TEST_F(Clock, CdAudioSeeksToTheTrackAndMeasuresIt) {
    // Opening the CD reports "open" without "before open".
    clock.OpenCDROM("/dev/cdrom");
    EXPECT_EQ(events, (std::vector<std::string>{"open"}));
    // With false the track is only sought; with true, below, the clock also plays, polls and
    // measures the track.
    clock.PlayCDROMTrack(3, false);
    EXPECT_FALSE(clock.Polling());
    EXPECT_EQ(media.Log.back(), "seek 3");
    clock.PlayCDROMTrack(5, true);
    EXPECT_TRUE(clock.Polling());
    EXPECT_EQ(clock.MediaLength(), 60005); // the length of track 5
}

// No MediaPlayer is set, so Play has nothing to open and reports through OnError.
TEST(ClockWithoutPlayer, PlayReportsTheMissingPlayer) {
    VirtualTimers timers;
    TMediaPlayerClock clock(timers.Factory());
    std::string error;
    clock.OnError = [&](TMediaPlayerClock&, const std::string& text) { error = text; };
    clock.Play("song.wav");
    EXPECT_EQ(error, "No media player is attached to the clock.");
}

} // namespace
