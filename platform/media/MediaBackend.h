#pragma once
// The Qt Multimedia backend every player here uses: GStreamer, the one that plays to a null sink
// when there is no sound server. Call before the first QMediaPlayer is made.
#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace plat {

// Whether anything can take sound: a sound server's socket or a sound card.
inline bool SoundOutputPresent() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER")) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        const fs::path dir(run);
        if (fs::exists(dir / "pulse" / "native", ec) || fs::exists(dir / "pipewire-0", ec)) return true;
    }
    return fs::exists("/run/pulse/native", ec) || fs::exists("/dev/snd", ec);
}

inline void UseMediaBackend() {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
    // With nowhere to send sound, every audio sink GStreamer tries fails aloud on the terminal
    // (server connections, ALSA, OpenAL); without them it plays to its null sink in silence.
    if (qgetenv("SOMNEX_DEBUG") != "1" && qEnvironmentVariableIsEmpty("GST_PLUGIN_FEATURE_RANK") &&
        !SoundOutputPresent())
        qputenv("GST_PLUGIN_FEATURE_RANK", "pulsesink:NONE,pipewiresink:NONE,alsasink:NONE,openalsink:NONE,"
                                           "jackaudiosink:NONE,oss4sink:NONE,osssink:NONE");
}

} // namespace plat
