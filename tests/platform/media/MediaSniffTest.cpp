/*
 * Tests how media files are sniffed by their content. SniffMediaHeader names a format from leading
 * bytes and flags whether it carries audio and video. CheckMediaHeader judges the same bytes
 * against a MediaUse slot and gives a reason, and CheckMediaFile does this for a path on disk. The
 * builders at the top make minimal frames and headers, and each test walks a table of cases,
 * tracing the case so a failing row can be found.
 */
#include "platform/media/MediaSniff.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using namespace std::string_literals;

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}
// Takes a by value so it can append b and return the result without touching the caller's vector.
Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// resize both zero-fills and cuts, so the result is exactly n bytes long.
Bytes Pad(Bytes a, size_t n) {
    a.resize(n, 0);
    return a;
}

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz: 417-byte frames.
Bytes Mp3Frames(int count) {
    Bytes out;
    // The four header bytes are zero-padded to one whole frame and repeated count times.
    for (int i = 0; i < count; ++i) out = Join(out, Pad({0xFF, 0xFB, 0x90, 0x64}, 417));
    return out;
}

Bytes AdtsFrames(int count) {
    const size_t len = 64;
    // The 13-bit frame length is spread over three bytes: its top two bits go into byte 3, the
    // next eight into byte 4 and the low three into the top of byte 5; for len 64 these are 0x80,
    // 0x08 and 0x1F.
    Bytes frame = {0xFF,
                   0xF1,
                   0x50,
                   uint8_t(0x80 | (len >> 11)),
                   uint8_t((len >> 3) & 0xFF),
                   uint8_t(((len & 7) << 5) | 0x1F),
                   0xFC};
    Bytes out;
    for (int i = 0; i < count; ++i) out = Join(out, Pad(frame, len));
    return out;
}

// Two 188-byte packets, each starting with 0x47; the "ts sync once only" case shows that one such
// byte alone is not enough.
Bytes Ts() {
    Bytes out = Pad({0x47, 0x40, 0x00, 0x10}, 188);
    return Join(out, Pad({0x47, 0x40, 0x00, 0x11}, 188));
}

// One sniffing case: the bytes, the expected format name, and the audio and video flags that go
// with it.
struct Case {
    const char* what;
    Bytes bytes;
    const char* format; // nullptr: not recognised
    bool audio;
    bool video;
};

std::vector<Case> Cases() {
    const Bytes asf = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                       0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    // Several cases put a known start in front of bytes the sniffer must refuse: an unknown RIFF
    // form type, an MP3 frame followed by noise, a lone TS sync byte, and image or text content.
    return {
        {"wav", Join(Text("RIFF\x24\0\0\0WAVEfmt "s), Bytes(8)), "WAV", true, false},
        {"avi", Join(Text("RIFF\x24\0\0\0AVI LIST"s), Bytes(8)), "AVI", true, true},
        {"riff midi", Text("RIFF\x24\0\0\0RMIDdata"s), "MIDI", true, false},
        {"riff other", Text("RIFF\x24\0\0\0WEBPVP8 "s), nullptr, false, false},
        {"midi", Text("MThd\0\0\0\x06\0\x01\0\x02"s), "MIDI", true, false},
        {"mp3 with id3", Join(Text("ID3\x03\0\0\0\0\x01\x7f"s), Bytes(20)), "MP3", true, false},
        {"mp3 frames", Mp3Frames(3), "MP3", true, false},
        {"one mp3 frame, whole file", Mp3Frames(1), "MP3", true, false},
        {"mp3 sync then noise", Pad(Join(Mp3Frames(1), Text("noise")), 5000), nullptr, false, false},
        {"aac adts", AdtsFrames(3), "AAC", true, false},
        {"ogg", Text("OggS\0\x02\0\0"s), "OGG", true, true},
        {"flac", Text("fLaC\0\0\0\x22"), "FLAC", true, false},
        {"aiff",
         Text("FORM\0\0\0\x10"
              "AIFFCOMM"s),
         "AIFF", true, false},
        {"m4a",
         Text("\0\0\0\x20"
              "ftypM4A \0\0\0\0"s),
         "M4A", true, false},
        {"mp4",
         Text("\0\0\0\x20"
              "ftypisom\0\0\0\0"s),
         "MP4", true, true},
        {"mov",
         Text("\0\0\0\x14"
              "ftypqt  \0\0\0\0"s),
         "MOV", true, true},
        {"old mov",
         Text("\0\0\0\x08"
              "wide\0\0\0\x10mdat"s),
         "MOV", true, true},
        {"asf", Pad(asf, 30), "ASF", true, true},
        {"mpeg ps", Text("\0\0\x01\xba\x44\0\x04\0"s), "MPEG", true, true},
        {"mpeg ts", Ts(), "MPEG-TS", true, true},
        {"ts sync once only", Pad({0x47, 1, 2, 3}, 400), nullptr, false, false},
        {"matroska", Text("\x1a\x45\xdf\xa3\x9f\x42\x86\x81"), "Matroska", true, true},
        {"flv", Text("FLV\x01\x05\0\0\0\x09"s), "FLV", true, true},
        {"swf", Text("FWS\x0a\0\x10\0\0"s), "SWF", false, true},
        {"swf zlib", Text("CWS\x0a\0\x10\0\0"s), "SWF", false, true},
        {"swf lzma", Text("ZWS\x0d\0\x10\0\0"s), "SWF", false, true},
        {"png", Text("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR"s), nullptr, false, false},
        {"jpeg", Text("\xff\xd8\xff\xe0\0\x10JFIF"s), nullptr, false, false},
        {"text", Text("root:x:0:0:root:/root:/bin/bash\n"), nullptr, false, false},
        {"environment", Text("HOME=/root\0PATH=/bin\0"s), nullptr, false, false},
        {"short", Text("RI"), nullptr, false, false},
    };
}

TEST(MediaSniff, RecognisesEachFormatByItsHeaderAndNothingElse) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.what);
        auto f = plat::SniffMediaHeader(c.bytes.data(), c.bytes.size());
        if (!c.format) {
            // gtest builds a streamed message only when the check fails, so f->name is read only
            // when f holds a value.
            EXPECT_FALSE(f.has_value()) << f->name;
            continue;
        }
        ASSERT_TRUE(f.has_value());
        EXPECT_STREQ(f->name, c.format);
        EXPECT_EQ(f->audio, c.audio);
        EXPECT_EQ(f->video, c.video);
    }
}

TEST(MediaSniff, EachSlotTakesOnlyFormatsThatCarryWhatItPlays) {
    struct SlotCase {
        Bytes bytes;
        plat::MediaUse use;
        bool ok;
        const char* reason;
    };
    // An MP4 passes the Music slot because it carries audio, the same MP3 is refused for Movie,
    // and the reason given for unknown bytes depends on the slot.
    const SlotCase cases[] = {
        {Mp3Frames(2), plat::MediaUse::Music, true, ""},
        {Mp3Frames(2), plat::MediaUse::Sound, true, ""},
        {Mp3Frames(2), plat::MediaUse::Movie, false, "a MP3 file, which holds no movie"},
        {Text("FWS\x0a\0\x10\0\0"s), plat::MediaUse::Music, false, "a SWF file, which holds no sound"},
        {Text("FWS\x0a\0\x10\0\0"s), plat::MediaUse::Movie, true, ""},
        {Text("\0\0\0\x20"
              "ftypisom\0\0\0\0"s),
         plat::MediaUse::Music, true, ""},
        {Text("hello"), plat::MediaUse::Sound, false, "not a music or sound file"},
        {Text("hello"), plat::MediaUse::Movie, false, "not a movie file"},
        {Bytes{}, plat::MediaUse::Music, false, "empty"},
    };
    for (const auto& c : cases) {
        auto r = plat::CheckMediaHeader(c.bytes.data(), c.bytes.size(), c.use);
        EXPECT_EQ(r.ok, c.ok) << r.reason;
        // An empty expected reason always matches, since find of an empty string returns 0, so
        // accepted cases check only ok.
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    }
}

class MediaFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& b) {
        // Writes in binary so the bytes reach the file unchanged, and returns the full path for
        // the case table.
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
        return (dir / name).string();
    }
    somnex::test::TempFolder folder_;
    fs::path dir = folder_.Dir();
};

TEST_F(MediaFileTest, OnlyRegularFilesAreReadAndAFifoDoesNotBlock) {
    std::string song = Write("song.mp3", Mp3Frames(4));
    std::string fifo = (dir / "pipe.mp3").string();
    // The FIFO has no writer, so a check that opened it for reading could wait forever; the test
    // expects it to be refused as not a regular file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(song, dir / "link.mp3");

    // A FIFO, /dev/zero and a folder are refused as not regular files, /proc/self/environ as a
    // system file, and a missing path with its system error text; the symlink to the song is
    // followed and accepted.
    struct {
        std::string path;
        bool ok;
        const char* reason;
    } cases[] = {
        {song, true, ""},
        {(dir / "link.mp3").string(), true, ""},
        {fifo, false, "not a regular file"},
        {"/dev/zero", false, "not a regular file"},
        {dir.string(), false, "not a regular file"},
        {"/proc/self/environ", false, "system file"},
        {(dir / "missing.mp3").string(), false, "cannot be opened: No such file"},
        {Write("empty.mp3", {}), false, "empty"},
        {Write("notes.mp3", Text("not music")), false, "not a music or sound file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = plat::CheckMediaFile(c.path, plat::MediaUse::Music);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        // Only an accepted file reports a format.
        if (c.ok) {
            EXPECT_EQ(r.format, "MP3");
        }
    }
}

} // namespace
