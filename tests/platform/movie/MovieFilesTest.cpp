// What decides which player gets a movie and whether it gets it at all: content sniffing, the SWF
// check that refuses broken or oversized files with a reason, the switching control, and the
// loopback server's reading of a request.
#include "platform/movie/HttpRequestLine.h"
#include "platform/movie/MovieSwitch.h"
#include "platform/movie/SwfFile.h"
#include "tests/support/SwfWriter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using somnex::test::SwfMovie;

namespace {

// The same one-rectangle movie, built uncompressed and then, with the last argument true,
// compressed.
const std::string kPlain = SwfMovie(64, 48, 12, 0x0000FF, {{0, 0, 32, 48, 0xFF0000}});
const std::string kPacked = SwfMovie(64, 48, 12, 0x0000FF, {{0, 0, 32, 48, 0xFF0000}}, true);

// Overwrites bytes 4 to 7 with size in little-endian order; WithSize(kPacked, 20) puts 0x14, 0, 0,
// 0 there.
std::string WithSize(std::string swf, uint32_t size) {
    for (int i = 0; i < 4; ++i) swf[size_t(4 + i)] = char((size >> (8 * i)) & 0xFF);
    return swf;
}

TEST(SwfCheck, AcceptsSoundMoviesAndNamesWhatIsWrongWithOthers) {
    std::string damaged = kPacked;
    // Flips the bytes from index 12 up to the last four, so the first twelve and the final four
    // stay as built.
    for (size_t i = 12; i < damaged.size() - 4; ++i) damaged[i] = char(damaged[i] ^ 0x5A);
    const std::string png = "\x89PNG\r\n\x1a\n" + std::string(64, '\0');
    struct Case {
        const char* what;
        std::string bytes;
        const char* problem; // nullptr: playable
    };
    // Each case names a substring of the expected problem: a size at bytes 4 to 7 that is too
    // small, too large or below the real length is reported, and so is truncation of plain, zlib
    // and LZMA data.
    const Case cases[] = {
        {"plain", kPlain, nullptr},
        {"compressed", kPacked, nullptr},
        {"plain, cut short", kPlain.substr(0, kPlain.size() - 5), "truncated"},
        {"compressed, cut short", kPacked.substr(0, kPacked.size() / 2), "truncated"},
        {"compressed, damaged stream", damaged, "damaged"},
        {"compressed, more data than declared", WithSize(kPacked, 20), "longer than its header says"},
        {"huge declared size", WithSize(kPacked, 0xFFFFFFF0u), "more than a movie may have"},
        {"header only", kPlain.substr(0, 8), "truncated"},
        {"impossible size", WithSize(kPlain, 9), "impossible size"},
        {"a PNG", png, "not an SWF movie"},
        {"empty", "", "not an SWF movie"},
        {"LZMA, cut short", std::string("ZWS\x0d\x40\x00\x00\x00\x50\x00\x00\x00", 12) + std::string(10, 'x'),
         "truncated"},
    };
    for (const Case& c : cases) {
        const plat::SwfInfo info = plat::CheckSwf(c.bytes);
        // A playable movie reports an empty Problem.
        if (!c.problem)
            EXPECT_EQ(info.Problem, "") << c.what;
        else
            EXPECT_NE(info.Problem.find(c.problem), std::string::npos) << c.what << ": " << info.Problem;
    }
}

TEST(SwfCheck, AFileIsJudgedByItsContentNotItsName) {
    somnex::test::TempFolder dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool swf;
    };
    // IsSwfFile goes by the leading bytes alone: a four-byte signature with no movie after it
    // counts, the file name counts for nothing, and an empty or two-byte file does not.
    const Case cases[] = {
        {"movie.swf", kPlain, true}, {"movie.webm", kPacked, true},
        {"noext", "ZWS\x0d", true},  {"clip.swf", "\x1a\x45\xdf\xa3", false},
        {"empty.swf", "", false},    {"fw.swf", "FW", false},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
        EXPECT_EQ(plat::IsSwfFile(dir / c.name), c.swf) << c.name;
    }
    // A missing file is not an SWF, and CheckSwfFile reports it as unreadable; the .webm holding a
    // compressed movie checks clean.
    EXPECT_FALSE(plat::IsSwfFile(dir / "missing.swf"));
    EXPECT_EQ(plat::CheckSwfFile(dir / "missing.swf").Problem, "it cannot be read");
    EXPECT_EQ(plat::CheckSwfFile(dir / "movie.webm").Problem, "");
}

// A player that logs what reaches it.
struct Recorder final : plat::MovieControl {
    // log is held by reference, so it must outlive every Recorder; the test declares it before the
    // control that owns them.
    Recorder(std::string Kind, std::vector<std::string>& Log) : kind(std::move(Kind)), log(Log) {
        log.push_back("new " + kind);
    }
    ~Recorder() override { log.push_back("gone " + kind); }
    void SetMenu(bool On) override { log.push_back(kind + " menu " + std::to_string(On)); }
    void SetBackgroundColor(int32_t C) override { log.push_back(kind + " background " + std::to_string(C)); }
    void SetScaleMode(int32_t M) override { log.push_back(kind + " scale " + std::to_string(M)); }
    void SetQuality(int32_t Q) override { log.push_back(kind + " quality " + std::to_string(Q)); }
    void SetLoop(bool On) override { log.push_back(kind + " loop " + std::to_string(On)); }
    // Only the part after the last slash is logged, so the log does not depend on where the
    // temporary folder is.
    void LoadMovie(int32_t, const std::string& File) override {
        log.push_back(kind + " load " + File.substr(File.rfind('/') + 1));
    }
    void Play() override { log.push_back(kind + " play"); }
    void StopPlay() override { log.push_back(kind + " stop"); }
    // Always true, so the false read before any load shows that the switching control answers by
    // itself while it has no player.
    bool IsPlaying() override { return true; }
    void PlaceOnForm() override { log.push_back(kind + " placed"); }
    std::string kind;
    std::vector<std::string>& log;
};

TEST(MovieSwitch, EachMovieGoesToItsPlayerWithTheSettingsMadeBeforeTheLoad) {
    somnex::test::TempFolder dir;
    std::ofstream(dir / "a.swf", std::ios::binary) << kPlain;
    std::ofstream(dir / "b.webm", std::ios::binary) << "\x1a\x45\xdf\xa3";
    std::vector<std::string> log;
    Recorder* last = nullptr;
    auto make = [&](const char* kind) {
        // Each call of the returned factory makes a Recorder of that kind and points last at it,
        // while ownership goes to the caller, the switching control.
        return [&, kind](void*) -> std::unique_ptr<plat::MovieControl> {
            auto r = std::make_unique<Recorder>(kind, log);
            last = r.get();
            return r;
        };
    };
    // The first factory serves SWF movies and the second the video file here; the result is itself
    // a factory, called with a null argument.
    auto control = plat::SwitchingMovieControls(make("swf"), make("video"))(nullptr);
    std::vector<std::string> reports;
    control->OnReadyStateChange = [&](int32_t s) { reports.push_back("ready " + std::to_string(s)); };
    control->OnFailure = [&](const std::string& r) { reports.push_back("failed " + r); };
    control->InputFilter = [&](plat::MovieInput, int32_t x, int32_t) { return x > 0; };
    EXPECT_FALSE(control->IsPlaying()) << "nothing loaded yet";
    control->SetMenu(false);
    control->SetScaleMode(3);
    control->PlaceOnForm();
    control->LoadMovie(0, dir / "a.swf");
    control->SetQuality(1);
    // No player exists until LoadMovie, yet the settings made before it reach the new player in
    // their order ahead of the load, and the setting made afterwards goes straight through.
    EXPECT_EQ(log, (std::vector<std::string>{"new swf", "swf menu 0", "swf scale 3", "swf placed",
                                             "swf load a.swf", "swf quality 1"}));
    // The callbacks set on the switching control were handed to the player, so calling them on
    // last reaches reports, and the filter keeps its x > 0 rule.
    last->OnReadyStateChange(4);
    last->OnFailure("why");
    EXPECT_TRUE(last->InputFilter(plat::MovieInput::LeftDown, 1, 0));
    EXPECT_FALSE(last->InputFilter(plat::MovieInput::LeftDown, 0, 0));
    EXPECT_EQ(reports, (std::vector<std::string>{"ready 4", "failed why"}));
    log.clear();
    // Changing kind destroys the SWF player before the video player is made, and the load comes
    // last.
    control->LoadMovie(0, dir / "b.webm");
    EXPECT_EQ(log.front(), "gone swf");
    EXPECT_EQ(log.at(1), "new video");
    EXPECT_EQ(log.back(), "video load b.webm");
    log.clear();
    std::ofstream(dir / "PICTURE.SWF", std::ios::binary) << "\x89PNG\r\n\x1a\n";
    // PICTURE.SWF is matched in capitals, so the name check ignores case.
    control->LoadMovie(0, dir / "PICTURE.SWF");
    EXPECT_EQ(log.at(1), "new swf")
        << "a .swf name that holds something else goes to the SWF player to be refused";
    // Destroying the control destroys the player it holds.
    control.reset();
    EXPECT_EQ(log.back(), "gone swf");
}

TEST(HttpRequestLine, OnlyAPlainGetOfAPathInsideTheServerIsRead) {
    struct Case {
        std::string head;
        const char* path; // nullptr: refused
    };
    // Accepted heads are percent-decoded and lose their query and fragment. The refused ones
    // include a parent step (plain, encoded or at the end), an encoded NUL or backslash, a short
    // or non-hex escape, another method, and an absolute URL. Also refused are a head without its
    // blank line or HTTP version, and one longer than kMaxRequestHead.
    const Case cases[] = {
        {"GET /k/player.html HTTP/1.1\r\nHost: x\r\n\r\n", "/k/player.html"},
        {"GET /k/ruffle/a%2Ejs?v=1#x HTTP/1.1\r\n\r\n", "/k/ruffle/a.js"},
        {"GET /k/../etc/passwd HTTP/1.1\r\n\r\n", nullptr},
        {"GET /k/%2e%2e/etc HTTP/1.1\r\n\r\n", nullptr},
        {"GET /k/.. HTTP/1.1\r\n\r\n", nullptr},
        {"GET /k/a%00b HTTP/1.1\r\n\r\n", nullptr},
        {"GET /k/a%5cb HTTP/1.1\r\n\r\n", nullptr},
        {"GET /k/a%4 HTTP/1.1\r\n\r\n", nullptr},
        {"GET /k/a%zz HTTP/1.1\r\n\r\n", nullptr},
        {"POST /k/player.html HTTP/1.1\r\n\r\n", nullptr},
        {"GET http://elsewhere/ HTTP/1.1\r\n\r\n", nullptr},
        {"GET /k/player.html HTTP/1.1\r\n", nullptr}, // not complete
        {"GET /k/player.html\r\n\r\n", nullptr},
        {"GET /" + std::string(plat::kMaxRequestHead, 'a') + " HTTP/1.1\r\n\r\n", nullptr},
    };
    for (const Case& c : cases) {
        const auto path = plat::GetRequestPath(c.head);
        if (c.path)
            EXPECT_EQ(path.value_or("(refused)"), c.path) << c.head.substr(0, 40);
        else
            EXPECT_FALSE(path.has_value()) << c.head.substr(0, 40) << " read as " << *path;
    }
}

} // namespace
