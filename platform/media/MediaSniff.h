#pragma once
// Recognising music, movie and sound files by their first bytes, so a project slot only ever
// carries what it says: a renamed text file, a picture or a private file is refused with a reason.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace plat {

// The slot a file is meant for: music and sounds need a format that can carry audio, movies one
// that can carry pictures (a Flash movie included).
enum class MediaUse { Music, Movie, Sound };

struct MediaFormat {
    const char* name; // e.g. "MP3", "WAV", "MP4", "SWF"
    bool audio;       // can carry sound
    bool video;       // can carry moving pictures
};

// The format whose header starts these bytes (the first few kilobytes of a file), if any.
std::optional<MediaFormat> SniffMediaHeader(const uint8_t* data, size_t size);

struct MediaCheck {
    bool ok = false;
    std::string format; // the recognised format's name, when ok
    std::string reason; // why not, when !ok: a few words to follow the file's name
};

// Opens path as a regular file (never a FIFO, device or kernel file), reads its header and says
// whether it is a file for the given slot.
MediaCheck CheckMediaFile(const std::string& path, MediaUse use);

// As CheckMediaFile for bytes already read (the file's first bytes, or all of a short file).
MediaCheck CheckMediaHeader(const uint8_t* data, size_t size, MediaUse use);

// How many leading bytes CheckMediaHeader wants to see.
constexpr size_t MediaHeaderBytes = 4096;

} // namespace plat
