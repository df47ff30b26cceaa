// The system's media player headless (no sound server, no display): a generated WAV plays to
// its end, and files that cannot be played fail when they are opened instead of hanging.
#include "brindlewood/EngineError.h"
#include "engine/preview/MediaPlayerClock.h"
#include "engine/preview/QtSlideshowParts.h"
#include "platform/media/MediaPlayer.h"
#include "platform/raster/GuiApp.h"
#include "tests/support/EventLoop.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using namespace somnex;
using namespace somnex::test;
using plat::TMPModes;

namespace {

// A mono 16-bit PCM WAV of a sine tone.
std::string ToneWav(int milliseconds, int rate = 22050) {
    // The frame count is rate times duration over 1000, so 400 ms at 22050 Hz gives 8820 frames
    // and 17640 data bytes.
    const uint32_t frames = uint32_t(rate) * uint32_t(milliseconds) / 1000;
    std::string data;
    for (uint32_t i = 0; i < frames; ++i) {
        // A 440 Hz sine scaled to 8000, well inside the int16 range, with sample i at phase
        // i·440·2π/rate.
        const int16_t v = int16_t(8000 * std::sin(double(i) * 440.0 * 2 * M_PI / rate));
        // Each sample is written as little-endian 16-bit, low byte first, as WAV requires.
        data.push_back(char(v & 0xFF));
        data.push_back(char((v >> 8) & 0xFF));
    }
    // The u32 and u16 helpers write little-endian header fields byte by byte.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The RIFF size is 36 plus the data size: the 44-byte header minus the 8 bytes of "RIFF" and
    // the size itself. The fmt chunk is 16 bytes: PCM (1), one channel, the rate, a byte rate of
    // rate·2, block align 2 and 16 bits per sample.
    return "RIFF" + u32(36 + uint32_t(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
           u32(uint32_t(rate)) + u32(uint32_t(rate) * 2) + u16(2) + u16(16) + "data" +
           u32(uint32_t(data.size())) + data;
}

// Pumps the event loop until done returns true or deadlineMs passes, with the third argument fixed
// at 20; the result tells whether done came true.
template <class Done>
bool PumpUntil(Done done, int deadlineMs) {
    return somnex::test::RunEventsUntil(done, deadlineMs, 20);
}

// Each test gets a GUI application set up before it runs and its own TempFolder.
class SystemMedia : public testing::Test {
protected:
    void SetUp() override { plat::EnsureGuiApplication(); }
    TempFolder dir;
};

TEST_F(SystemMedia, AGeneratedWavPlaysToItsEndHeadless) {
    WriteFile(dir / "tone.wav", ToneWav(400));
    auto player = plat::CreateSystemMediaPlayer();
    player->FileName = dir / "tone.wav";
    player->Open();
    // The time format is set before Length is read, so the expected 400 is in milliseconds, with
    // 30 ms allowed for the decoder's rounding.
    player->SetTimeFormat(plat::TMPTimeFormats::tfMilliseconds);
    EXPECT_EQ(player->Mode(), TMPModes::mpStopped);
    EXPECT_NEAR(double(player->Length()), 400.0, 30.0);
    player->Play();
    EXPECT_EQ(player->Mode(), TMPModes::mpPlaying);
    // ASSERT stops the test here if the end of the file never brings the player back to stopped
    // within 8 s.
    ASSERT_TRUE(PumpUntil([&] { return player->Mode() == TMPModes::mpStopped; }, 8000));
    player->Close();
    EXPECT_EQ(player->Mode(), TMPModes::mpNotReady);
}

TEST_F(SystemMedia, FilesThatCannotBePlayedFailOnOpen) {
    std::string garbage(4000, '\0');
    // Fills the 4000 bytes with a fixed, repeatable pattern that is not a valid WAV.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 7919) % 251);
    WriteFile(dir / "garbage.wav", garbage);
    WriteFile(dir / "empty.mp3", "");
    // The three cases are unreadable content, an empty file and a file that does not exist.
    for (const std::string name : {"garbage.wav", "empty.mp3", "missing.wav"}) {
        auto player = plat::CreateSystemMediaPlayer();
        player->FileName = dir / name;
        QElapsedTimer t;
        t.start();
        try {
            player->Open();
            ADD_FAILURE() << name << " opened";
        } catch (const EngineError& e) {
            // The error message must name the file that failed.
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
        // A failed Open must return within OpenTimeoutMs plus a 1 s margin, not hang.
        EXPECT_LT(t.elapsed(), plat::OpenTimeoutMs + 1000) << name;
        EXPECT_EQ(player->Mode(), TMPModes::mpNotReady) << name;
    }
}

// The clock on real timers and the real player: one start, the end reported once as stopped.
TEST_F(SystemMedia, TheClockReportsTheEndOfARealFileOnce) {
    WriteFile(dir / "tone.wav", ToneWav(300));
    auto player = plat::CreateSystemMediaPlayer();
    std::vector<std::string> errors;
    // Errors from the timer factory and from the clock's OnError go into the same list.
    TMediaPlayerClock clock(QtTimerFactory([&](const std::string& m) { errors.push_back(m); }));
    clock.MediaPlayer = player.get();
    clock.SetInterval(50);
    int starts = 0, stops = 0;
    clock.OnAfterPlayMedia = [&](TMediaPlayerClock&) { ++starts; };
    // A bool adds 0 or 1, so only mpStopped reports are counted.
    clock.OnMediaState = [&](TMediaPlayerClock&, TMPModes m) { stops += m == TMPModes::mpStopped; };
    clock.OnError = [&](TMediaPlayerClock&, const std::string& m) { errors.push_back(m); };
    clock.Play(dir / "tone.wav");
    ASSERT_TRUE(PumpUntil([&] { return !clock.Polling(); }, 8000));
    // Pumps a further 200 ms with a condition that never comes true, so a late second report would
    // be counted; the result is ignored.
    PumpUntil([] { return false; }, 200); // a stray report would come in here
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
    // gtest builds the streamed message only when the check fails, so front() is read only when
    // errors is not empty.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
