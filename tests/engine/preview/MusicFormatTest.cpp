// Every music format a project may list plays headless through the system's media player, to its
// end. The files are made at test time: GStreamer's own encoders, and a MIDI file written here.
#include "platform/media/MediaPlayer.h"
#include "platform/raster/GuiApp.h"
#include "tests/support/TempFolder.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace somnex::test;
using plat::TMPModes;

namespace {

// A type 0 MIDI file: one channel, a few quarter notes at 240 beats a minute.
std::string TinyMidi() {
    std::string track;
    auto event = [&](uint8_t delta, std::initializer_list<uint8_t> bytes) {
        track.push_back(char(delta));
        for (uint8_t b : bytes) track.push_back(char(b));
    };
    event(0, {0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90}); // tempo: 250000 us a quarter
    event(0, {0xC0, 0x00});                         // piano
    for (uint8_t note : {60, 64, 67}) {
        event(0, {0x90, note, 0x60});
        event(96, {0x80, note, 0x40});
    }
    event(0, {0xFF, 0x2F, 0x00});
    auto u32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    return "MThd" + u32(6) + std::string{0, 0, 0, 1, 0, 96} + "MTrk" + u32(uint32_t(track.size())) + track;
}

struct Format {
    const char* name;
    const char* file;
    const char* encoder; // GStreamer elements from raw audio to the file's bytes; empty: MIDI
};

class MusicFormat : public testing::TestWithParam<Format> {
protected:
    void SetUp() override { plat::EnsureGuiApplication(); }
    TempFolder dir;
};

TEST_P(MusicFormat, PlaysToItsEndHeadless) {
    const Format& f = GetParam();
    const std::string file = dir / f.file;
    if (*f.encoder) {
        // About half a second of a tone.
        const std::string command = "gst-launch-1.0 -q audiotestsrc num-buffers=22 ! audioconvert ! "
                                    "audioresample ! audio/x-raw,rate=44100 ! " +
                                    std::string(f.encoder) + " ! filesink location='" + file +
                                    "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0)
            << "could not make the file (scripts/setup installs the tools): " << command;
    } else {
        WriteFile(file, TinyMidi());
    }
    ASSERT_GT(std::filesystem::file_size(file), 0u);

    auto player = plat::CreateSystemMediaPlayer();
    player->FileName = file;
    player->Open();
    player->SetTimeFormat(plat::TMPTimeFormats::tfMilliseconds);
    player->Play();
    EXPECT_EQ(player->Mode(), TMPModes::mpPlaying);
    QElapsedTimer t;
    t.start();
    while (player->Mode() != TMPModes::mpStopped && t.elapsed() < 10000) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_EQ(player->Mode(), TMPModes::mpStopped) << "still playing after 10 s";
    // It played for about as long as it lasts, rather than failing at once.
    EXPECT_GT(t.elapsed(), 200);
    player->Close();
}

INSTANTIATE_TEST_SUITE_P(
    Formats, MusicFormat,
    testing::Values(Format{"Mp3", "tone.mp3", "lamemp3enc"}, Format{"Ogg", "tone.ogg", "vorbisenc ! oggmux"},
                    Format{"Flac", "tone.flac", "flacenc"}, Format{"Wav", "tone.wav", "wavenc"},
                    Format{"AacInM4a", "tone.m4a", "avenc_aac ! mp4mux"},
                    Format{"Wma", "tone.wma", "avenc_wmav2 ! asfmux"}, Format{"Midi", "tune.mid", ""}),
    [](const auto& info) { return info.param.name; });

} // namespace
