#pragma once
// Video files for the tests, made by GStreamer's own encoders; empty when this machine lacks them.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace somnex::test {

// An H.264 movie in an MP4 file: Seconds of solid red, 64x48 at 10 frames per second.
inline bool MakeRedMp4(const std::filesystem::path& File, int Seconds) {
    const std::string cmd = "gst-launch-1.0 -q videotestsrc num-buffers=" + std::to_string(Seconds * 10) +
                            " pattern=red ! video/x-raw,width=64,height=48,framerate=10/1 ! videoconvert ! "
                            "openh264enc ! h264parse ! mp4mux ! filesink location='" +
                            File.string() + "' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0 && std::filesystem::file_size(File) > 0;
}

// A VP8 movie in a WebM file: Seconds of solid green, 64x48 at 10 frames per second.
inline bool MakeGreenWebm(const std::filesystem::path& File, int Seconds) {
    const std::string cmd = "gst-launch-1.0 -q videotestsrc num-buffers=" + std::to_string(Seconds * 10) +
                            " pattern=green ! video/x-raw,width=64,height=48,framerate=10/1 ! videoconvert ! "
                            "vp8enc ! webmmux ! filesink location='" +
                            File.string() + "' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0 && std::filesystem::file_size(File) > 0;
}

} // namespace somnex::test
