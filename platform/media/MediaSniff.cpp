#include "platform/media/MediaSniff.h"

#include "platform/fs/RegularFile.h"

#include <cstring>
#include <vector>

namespace plat {

namespace {

bool At(const uint8_t* d, size_t n, size_t off, const char* magic) {
    size_t len = std::strlen(magic);
    return off + len <= n && std::memcmp(d + off, magic, len) == 0;
}

// The length of the MPEG audio frame whose 4-byte header starts at p, or 0 when p is no valid
// frame header (layers I to III; AAC's ADTS header is told apart by its layer bits 00).
size_t MpegAudioFrameLength(const uint8_t* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return 0;
    int version = (p[1] >> 3) & 3; // 0: 2.5, 1: reserved, 2: 2, 3: 1
    int layer = (p[1] >> 1) & 3;   // 1: III, 2: II, 3: I
    int bitrateIndex = p[2] >> 4;
    int rateIndex = (p[2] >> 2) & 3;
    int padding = (p[2] >> 1) & 1;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return 0;
    static const int kbpsV1[3][15] = {
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // II
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // I
    };
    static const int kbpsV2[3][15] = {
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},      // III
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},      // II
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256}, // I
    };
    static const int rates[3] = {44100, 48000, 32000};
    int rate = rates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    int kbps = (version == 3 ? kbpsV1 : kbpsV2)[layer - 1][bitrateIndex];
    if (layer == 3) return size_t((12 * kbps * 1000 / rate + padding) * 4);
    int perSample = (layer == 1 && version != 3) ? 72 : 144;
    return size_t(perSample * kbps * 1000 / rate + padding);
}

// A frame header at the start, and a second one where the first frame ends (unless the bytes
// end first): one header alone matches too many random files.
bool IsMpegAudio(const uint8_t* d, size_t n) {
    if (n < 4) return false;
    size_t len = MpegAudioFrameLength(d);
    if (len == 0) return false;
    if (len + 4 > n) return n < MediaHeaderBytes;
    return MpegAudioFrameLength(d + len) != 0;
}

bool IsAdts(const uint8_t* d, size_t n) {
    if (n < 7 || d[0] != 0xFF || (d[1] & 0xF6) != 0xF0) return false;
    int rateIndex = (d[2] >> 2) & 0xF;
    size_t len = (size_t(d[3] & 3) << 11) | (size_t(d[4]) << 3) | (d[5] >> 5);
    if (rateIndex > 12 || len < 7) return false;
    if (len + 2 > n) return n < MediaHeaderBytes;
    return d[len] == 0xFF && (d[len + 1] & 0xF6) == 0xF0;
}

bool IsId3(const uint8_t* d, size_t n) {
    // "ID3", major version 2 to 4, then a size of four 7-bit bytes.
    return n >= 10 && At(d, n, 0, "ID3") && d[3] >= 2 && d[3] <= 4 && d[4] != 0xFF &&
           ((d[6] | d[7] | d[8] | d[9]) & 0x80) == 0;
}

bool IsTransportStream(const uint8_t* d, size_t n) {
    // Packets of 188 bytes, each starting 0x47: two in a row, or one in a file of one packet.
    if (n < 188 || d[0] != 0x47) return false;
    return n == 188 || (n > 188 && d[188] == 0x47);
}

constexpr uint8_t AsfGuid[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

MediaFormat QuickTimeFamily(const uint8_t* d, size_t n) {
    // ftyp's major brand tells the audio-only MPEG-4 files from the rest.
    if (At(d, n, 8, "M4A ") || At(d, n, 8, "M4B ") || At(d, n, 8, "M4P ") || At(d, n, 8, "F4A "))
        return {"M4A", true, false};
    if (At(d, n, 8, "qt  ")) return {"MOV", true, true};
    return {"MP4", true, true};
}

} // namespace

std::optional<MediaFormat> SniffMediaHeader(const uint8_t* d, size_t n) {
    if (At(d, n, 0, "RIFF") && n >= 12) {
        if (At(d, n, 8, "WAVE")) return MediaFormat{"WAV", true, false};
        if (At(d, n, 8, "AVI ")) return MediaFormat{"AVI", true, true};
        if (At(d, n, 8, "RMID")) return MediaFormat{"MIDI", true, false};
        return std::nullopt;
    }
    if (At(d, n, 0, "FORM") && (At(d, n, 8, "AIFF") || At(d, n, 8, "AIFC")))
        return MediaFormat{"AIFF", true, false};
    if (At(d, n, 0, ".snd")) return MediaFormat{"AU", true, false};
    if (At(d, n, 0, "MThd") && n >= 8 && d[4] == 0 && d[5] == 0 && d[6] == 0 && d[7] == 6)
        return MediaFormat{"MIDI", true, false};
    if (At(d, n, 0, "OggS") && n >= 5 && d[4] == 0) return MediaFormat{"OGG", true, true};
    if (At(d, n, 0, "fLaC")) return MediaFormat{"FLAC", true, false};
    if (IsId3(d, n) || IsMpegAudio(d, n)) return MediaFormat{"MP3", true, false};
    if (IsAdts(d, n)) return MediaFormat{"AAC", true, false};
    if (At(d, n, 4, "ftyp")) return QuickTimeFamily(d, n);
    // QuickTime files older than ftyp start with one of these atoms.
    if (At(d, n, 4, "moov") || At(d, n, 4, "mdat") || At(d, n, 4, "wide"))
        return MediaFormat{"MOV", true, true};
    if (n >= 16 && std::memcmp(d, AsfGuid, 16) == 0) return MediaFormat{"ASF", true, true};
    if (n >= 4 && d[0] == 0 && d[1] == 0 && d[2] == 1 && (d[3] == 0xBA || d[3] == 0xB3))
        return MediaFormat{"MPEG", true, true};
    if (IsTransportStream(d, n)) return MediaFormat{"MPEG-TS", true, true};
    if (n >= 4 && d[0] == 0x1A && d[1] == 0x45 && d[2] == 0xDF && d[3] == 0xA3)
        return MediaFormat{"Matroska", true, true};
    if (At(d, n, 0, "FLV") && n >= 4 && d[3] == 1) return MediaFormat{"FLV", true, true};
    if ((At(d, n, 0, "FWS") || At(d, n, 0, "CWS") || At(d, n, 0, "ZWS")) && n >= 4 && d[3] >= 1)
        return MediaFormat{"SWF", false, true};
    return std::nullopt;
}

MediaCheck CheckMediaHeader(const uint8_t* data, size_t size, MediaUse use) {
    MediaCheck result;
    if (size == 0) {
        result.reason = "empty";
        return result;
    }
    auto format = SniffMediaHeader(data, size);
    bool wantsVideo = use == MediaUse::Movie;
    if (!format) {
        result.reason = wantsVideo
                            ? "not a movie file (its header is not one of a known movie format)"
                            : "not a music or sound file (its header is not one of a known audio format)";
        return result;
    }
    if (wantsVideo ? !format->video : !format->audio) {
        result.reason = std::string("a ") + format->name +
                        (wantsVideo ? " file, which holds no movie" : " file, which holds no sound");
        return result;
    }
    result.ok = true;
    result.format = format->name;
    return result;
}

MediaCheck CheckMediaFile(const std::string& path, MediaUse use) {
    MediaCheck result;
    RegularFile file;
    if (!file.Open(path, result.reason)) return result;
    std::vector<uint8_t> head(MediaHeaderBytes);
    long long got = file.Read(head.data(), head.size());
    if (got < 0) {
        result.reason = "cannot be read";
        return result;
    }
    return CheckMediaHeader(head.data(), size_t(got), use);
}

} // namespace plat
