// What the parameter database holds after a build wrote it, and what reading it back restores.
#include "brindlewood/EngineError.h"
#include "engine/compiler/Unit_ScrFileObj.h"
#include "engine/decoders/JpegCodec.h"
#include "platform/raster/BitmapFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

namespace {

using namespace somnex;
namespace fs = std::filesystem;

struct Row {
    std::string section, key, value;
};

// Every record in the order it was written.
std::vector<Row> rows(TTinyDBParams& store) {
    // Reads every record from the store's table in stored order.
    std::vector<Row> out;
    TTinyTable& t = store.Table();
    // Turning the filter off makes the loop visit every record, not only the ones a filter would
    // pass.
    t.SetFiltered(false);
    for (t.First(); !t.Eof(); t.Next())
        out.push_back({t.FieldByName("Section").AsString(), t.FieldByName("Key").AsString(),
                       t.FieldByName("Value").AsString()});
    return out;
}

// Gives "SECTION/KEY" strings so the order of written records can be compared as one list.
std::vector<std::string> keys(const std::vector<Row>& rs) {
    std::vector<std::string> out;
    for (const Row& r : rs) out.push_back(r.section + "/" + r.key);
    return out;
}

// Returns the first match, or nullptr when the key was not written. Tests compare against nullptr
// to check that something was left out.
const Row* find(const std::vector<Row>& rs, const std::string& section, const std::string& key) {
    for (const Row& r : rs)
        if (r.section == section && r.key == key) return &r;
    return nullptr;
}

// Decodes the stored bytes and returns the picture's width and height.
plat::Size jpegSize(const std::string& bytes) {
    plat::Bitmap b =
        DecodeJpegScaled(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "jpeg", 0, 0);
    return {b.Width(), b.Height()};
}

// The quantisation tables: they depend on the quality alone.
std::string quantTables(const std::string& jpeg) {
    std::string out;
    // Walks JPEG segments from byte 2, just after the start marker. Each segment is FF, a marker
    // byte, and a big-endian length that counts its own two bytes. A DQT length of 0x0043 = 67
    // gives 65 table bytes, and the next segment starts at at + 69.
    for (size_t at = 2; at + 4 <= jpeg.size();) {
        if (uint8_t(jpeg[at]) != 0xFF) break;
        uint8_t marker = uint8_t(jpeg[at + 1]);
        size_t len = size_t(uint8_t(jpeg[at + 2])) << 8 | uint8_t(jpeg[at + 3]);
        if (marker == 0xDB) out += jpeg.substr(at + 4, len - 2);
        // The scan stops at start-of-scan (0xDA), because the compressed data that follows has no
        // segment lengths.
        if (marker == 0xDA) break;
        at += 2 + len;
    }
    return out;
}

// The smallest header the packer takes for a sound.
const std::string kWav("RIFF\x24\0\0\0WAVEfmt ", 16);

// Encodes a blank 16×16 bitmap to get reference tables for a quality.
std::string jpegAtQuality(int quality) {
    plat::Bitmap b(16, 16);
    std::vector<uint8_t> bytes = EncodeJpeg(b, quality);
    return std::string(bytes.begin(), bytes.end());
}

class ParamsFileTest : public ::testing::Test {
protected:
    // Low colour byte varies with x (x*7) and the next with y (y*3), so the pixels differ. The
    // picture is saved as a bitmap file and its path returned.
    std::string picture(const std::string& name, int w, int h) {
        plat::Bitmap b(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                b.SetPixel(x, y, plat::Color(((x * 7) & 0xFF) | ((y * 3) & 0xFF) << 8));
        plat::SaveBitmapFile(b, dir.file(name));
        return dir.file(name);
    }
    std::string file(const std::string& name, const std::string& bytes) {
        writeAll(dir.file(name), bytes);
        return dir.file(name);
    }
    // Creates the database in the temp dir, runs SaveCommon, and returns every record in write
    // order.
    std::vector<Row> save(TScrBaseParamsFile& p) {
        p.CreateParamsFile(dir.file("params.dat"));
        EXPECT_TRUE(p.SaveCommon());
        return rows(p.Store);
    }

    TempDir dir;
};

TEST_F(ParamsFileTest, SlideshowWithEverythingOnWritesEveryRowInOrder) {
    TScrPcvParamsFile p;
    // 85 is inside 80–95, so it is kept, as JpegQualityCorrection shows.
    p.JpegQuality = 85;
    p.ScrInfo.AuthorPhoto = picture("me.bmp", 100, 80);
    // The 300×300 preview picture is stored resized; the expected size is checked below.
    p.InterfaceSetting = {"", true, true, false, 0, picture("preview.bmp", 300, 300)};
    p.InternetBanner = {true, picture("banner.bmp", 700, 100), "tip", "http://x"};
    p.PlayerLogo = {
        true, picture("nor.bmp", 4, 4), picture("in.bmp", 5, 5), picture("clk.bmp", 6, 6), true, 2, "h", "c"};
    // 7 is stored as TRANSFORMID and 9 as INTERVAL, as the check at INTERVAL shows.
    p.SplashScreen = {true, picture("Splash.bmp", 40, 30), 7, 9, file("chime.wav", kWav)};
    p.Background.BackgroundMode = 1;
    p.Background.ImageFile = picture("wall.bmp", 33, 22);

    std::vector<Row> rs = save(p);
    // The expected order has CONTROL written in two places. The splash sound is written as its
    // file name and then as a key named after the upper-cased file name.
    EXPECT_EQ(keys(rs), (std::vector<std::string>{"CONTROL/RESTBYKEY",
                                                  "CONTROL/RESTBYMOUSE",
                                                  "CONTROL/MOUSESENSITVITY",
                                                  "CONTROL/AUTOADJUST",
                                                  "VERSION/CANMODIFYPARAMS",
                                                  "VERSION/EDITOR",
                                                  "VERSION/VERSION",
                                                  "BASIC/NAME",
                                                  "BASIC/AUTHOR",
                                                  "BASIC/COPYRIGHT",
                                                  "BASIC/WEBSITE",
                                                  "BASIC/EMAIL",
                                                  "BASIC/README",
                                                  "BASIC/AUTHORPHOTO",
                                                  "CONTROL/USESETTING",
                                                  "CONTROL/SHOWMOUSECURSOR",
                                                  "CONTROL/ALLOWMOUSEEVENT",
                                                  "INTERFACE/SHOWAUTHORNAME",
                                                  "INTERFACE/SHOWSCRNAME",
                                                  "INTERFACE/PREVIEWTYPE",
                                                  "INTERFACE/PREVIEWMEDIAFILE",
                                                  "INTERNETBANNER/BANNERTIP",
                                                  "INTERNETBANNER/BANNERURL",
                                                  "INTERNETBANNER/BANNER",
                                                  "PLAYERLOGO/CUSTOMIZE",
                                                  "PLAYERLOGO/ENABLETRAN",
                                                  "PLAYERLOGO/ONCLICKMODE",
                                                  "PLAYERLOGO/LOGOHINT",
                                                  "PLAYERLOGO/LOGOCOMMENTS",
                                                  "PLAYERLOGO/LOGOPIC_NOR",
                                                  "PLAYERLOGO/LOGOPIC_IN",
                                                  "PLAYERLOGO/LOGOPIC_CLK",
                                                  "IMAGES/COUNT",
                                                  "IMAGES/INTERVALMODE",
                                                  "IMAGES/INTERVAL",
                                                  "IMAGES/ORDERMODE",
                                                  "IMAGES/CLEAROLDIMAGE",
                                                  "MUSIC/COUNT",
                                                  "MUSIC/MUTESOUND",
                                                  "MUSIC/PLAYMODE",
                                                  "MUSIC/ORDERMODE",
                                                  "MUSIC/PAUSE",
                                                  "MUSIC/ISLOOP",
                                                  "EFFECT/EFFECTMODE",
                                                  "EFFECT/CUSTOMEFFECT",
                                                  "EFFECT/ORDERMODE",
                                                  "EFFECT/EFFECTSTEP",
                                                  "EFFECT/EFFECTDELAY",
                                                  "IMAGES/WIDTH",
                                                  "IMAGES/HEIGHT",
                                                  "SPLASHSCREEN/INTERVAL",
                                                  "SPLASHSCREEN/TRANSFORMID",
                                                  "SPLASHSCREEN/SPLASHSOUNDFILENAME",
                                                  "SPLASHSCREEN/CHIME.WAV",
                                                  "SPLASHSCREEN/SPLASHFILE",
                                                  "BACKGROUND/BACKGROUNDMODE",
                                                  "BACKGROUND/BACKGROUNDCOLOR",
                                                  "BACKGROUND/IMAGEWALLPAPER",
                                                  "BACKGROUND/WALLPAPERMODE"}));
    EXPECT_EQ(find(rs, "SPLASHSCREEN", "SPLASHSOUNDFILENAME")->value, "chime.wav");
    // The sound's key is its file name, and its value is the file's raw bytes.
    EXPECT_EQ(find(rs, "SPLASHSCREEN", "CHIME.WAV")->value, kWav);
    // Logo pictures are stored as the file's bytes unchanged, not re-encoded.
    EXPECT_EQ(find(rs, "PLAYERLOGO", "LOGOPIC_CLK")->value, readAll(dir.file("clk.bmp")));
    EXPECT_EQ(find(rs, "SPLASHSCREEN", "INTERVAL")->value, "9");
    // The 300×300 preview comes back 152×122, and the 700×100 banner is halved to 350×50. Splash
    // and wallpaper keep their own sizes.
    EXPECT_EQ(jpegSize(find(rs, "INTERFACE", "PREVIEWMEDIAFILE")->value), (plat::Size{152, 122}));
    EXPECT_EQ(jpegSize(find(rs, "INTERNETBANNER", "BANNER")->value), (plat::Size{350, 50}));
    EXPECT_EQ(jpegSize(find(rs, "SPLASHSCREEN", "SPLASHFILE")->value), (plat::Size{40, 30}));
    EXPECT_EQ(jpegSize(find(rs, "BACKGROUND", "IMAGEWALLPAPER")->value), (plat::Size{33, 22}));
    // The author photo is encoded at JpegQuality, so its tables match a reference made at 85.
    EXPECT_EQ(quantTables(find(rs, "BASIC", "AUTHORPHOTO")->value), quantTables(jpegAtQuality(85)));
}

TEST_F(ParamsFileTest, MutedMusicStillWritesItsSectionWithCountZero) {
    TScrPcvParamsFile p;
    p.MusicSetting.MuteSound = true;
    std::vector<Row> rs = save(p);
    // Muting writes COUNT 0 and MUTESOUND 1. With defaults, the splash screen and the gradient
    // keys are left out.
    EXPECT_EQ(find(rs, "MUSIC", "COUNT")->value, "0");
    EXPECT_EQ(find(rs, "MUSIC", "MUTESOUND")->value, "1");
    EXPECT_EQ(find(rs, "SPLASHSCREEN", "INTERVAL"), nullptr);
    EXPECT_EQ(find(rs, "BACKGROUND", "GRADIENTDIRECTION"), nullptr);
}

TEST_F(ParamsFileTest, GradientBackgroundWritesItsThreeKeys) {
    TScrPcvParamsFile p;
    // Mode 2 is a gradient. 0xFF00 is written in decimal as "65280", and no wallpaper key is
    // written.
    p.Background = {2, 0x123456, 3, 0xFF, 0xFF00, 0, ""};
    std::vector<Row> rs = save(p);
    EXPECT_EQ(find(rs, "BACKGROUND", "GRADIENTCOLOR_02")->value, std::to_string(0xFF00));
    EXPECT_EQ(find(rs, "BACKGROUND", "IMAGEWALLPAPER"), nullptr);
}

TEST_F(ParamsFileTest, FilesThatAreNotWhatTheirSlotSaysAreLeftOutWithAWarning) {
    const std::string fifo = dir.file("pipe.wav");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The check further down looks for these first bytes in every stored value.
    const std::string text = file("secret.txt", "root:x:0:0:root:/root:/bin/bash\n");
    struct Case {
        const char* what;
        std::function<void(TScrPcvParamsFile&)> set;
        const char* section;
        std::string named;
    };
    const Case cases[] = {
        {"text as splash sound",
         [&](auto& p) {
             p.SplashScreen = {true, "", 1, 1, text};
         },
         "SPLASHSCREEN", text},
        {"FIFO as splash sound",
         [&](auto& p) {
             p.SplashScreen = {true, "", 1, 1, fifo};
         },
         "SPLASHSCREEN", fifo},
        {"kernel file as splash sound",
         [&](auto& p) {
             // A kernel file under /proc, given where a sound is expected.
             p.SplashScreen = {true, "", 1, 1, "/proc/self/environ"};
         },
         "SPLASHSCREEN", "/proc/self/environ"},
        {"text as logo", [&](auto& p) { p.PlayerLogo = {true, text, "", "", true, 1, "h", "c"}; },
         "PLAYERLOGO", text},
        {"text as banner",
         [&](auto& p) {
             p.InternetBanner = {true, text, "t", "u"};
         },
         "INTERNETBANNER", text},
        {"missing wallpaper", [&](auto& p) { p.Background = {1, 0, 0, 0, 0, 0, dir.file("none.bmp")}; },
         "BACKGROUND", dir.file("none.bmp")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new database.
        fs::remove(dir.file("params.dat"));
        TScrPcvParamsFile p;
        std::vector<std::string> warnings;
        p.OnWarning = [&](const std::string& w) { warnings.push_back(w); };
        c.set(p);
        std::vector<Row> rs = save(p);
        // Closed with false, which keeps any temporaries; true deletes them, as a later test
        // shows.
        p.CloseParamsFile(false);
        // Exactly one warning, naming the quoted path and "left out".
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("\"" + c.named + "\" left out"), std::string::npos) << warnings[0];
        for (const Row& r : rs) {
            // Nothing of the file's bytes, and no key that would make the player look for it.
            EXPECT_EQ(r.value.find("root:x:0:0"), std::string::npos);
            // In the affected section, only keys that do not name the file may remain. The
            // background falls back to mode 0.
            if (r.section == c.section) {
                EXPECT_TRUE(r.key == "INTERVAL" || r.key == "TRANSFORMID" || r.key == "BACKGROUNDCOLOR" ||
                            (r.key == "BACKGROUNDMODE" && r.value == "0"))
                    << r.key;
            }
        }
    }
}

struct QualityCase {
    int32_t given, used;
};

class JpegQualityCorrection : public ParamsFileTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(JpegQualityCorrection, OutsideEightyToNinetyFiveBecomesNinety) {
    TScrVcvParamsFile p;
    p.JpegQuality = GetParam().given;
    p.ScrInfo.AuthorPhoto = picture("me.bmp", 50, 50);
    std::vector<Row> rs = save(p);
    // The corrected value is written back into JpegQuality.
    EXPECT_EQ(p.JpegQuality, GetParam().used);
    EXPECT_EQ(quantTables(find(rs, "BASIC", "AUTHORPHOTO")->value),
              quantTables(jpegAtQuality(GetParam().used)));
}

// The bounds 80 and 95 are kept; 75, 0 and 96 become 90.
INSTANTIATE_TEST_SUITE_P(Qualities, JpegQualityCorrection,
                         ::testing::Values(QualityCase{75, 90}, QualityCase{85, 85}, QualityCase{0, 90},
                                           QualityCase{80, 80}, QualityCase{95, 95}, QualityCase{96, 90}));

struct PhotoCase {
    int w, h;
    bool supersampled;
};

class AuthorPhotoSize : public ParamsFileTest, public ::testing::WithParamInterface<PhotoCase> {};

TEST_P(AuthorPhotoSize, FillsOneSixtyByOneTwentyAndSupersamplesOnlyWhenLargerBothWays) {
    // Alternating one-pixel columns: supersampling averages them to grey, a stretch keeps pure
    // black or white.
    plat::Bitmap b(GetParam().w, GetParam().h);
    // Odd columns are white and even columns black.
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, x % 2 ? 0xFFFFFF : 0);
    plat::SaveBitmapFile(b, dir.file("me.bmp"));
    TScrBaseParamsFile p;
    p.JpegQuality = 95;
    std::vector<uint8_t> jpeg;
    // pkAuthorPhoto makes the output 160×120 whatever the input size.
    ASSERT_TRUE(p.PictureToJpeg(dir.file("me.bmp"), pkAuthorPhoto, jpeg));
    plat::Bitmap out = DecodeJpegScaled(jpeg.data(), jpeg.size(), "photo", 0, 0);
    ASSERT_EQ(out.Width(), 160);
    ASSERT_EQ(out.Height(), 120);
    // Counts pixels on row 60, columns 20 to 139 (120 of them), whose middle colour byte lies
    // strictly between 64 and 192.
    int grey = 0;
    for (int x = 20; x < 140; ++x) {
        int g = int((out.Pixel(x, 60) >> 8) & 0xFF);
        grey += g > 64 && g < 192;
    }
    // Supersampling must turn most of the 120 grey; a stretch must leave fewer than 60 grey.
    if (GetParam().supersampled)
        EXPECT_GT(grey, 100);
    else
        EXPECT_LT(grey, 60);
}

// 1600×100 is larger than 160×120 only in width, so it is not supersampled.
INSTANTIATE_TEST_SUITE_P(Sizes, AuthorPhotoSize,
                         ::testing::Values(PhotoCase{100, 80, false}, PhotoCase{1600, 1200, true},
                                           PhotoCase{1600, 100, false}));

TEST_F(ParamsFileTest, PreviewTypeTwoWritesTheFlagsButNoMedia) {
    TScrVcvParamsFile p;
    p.InterfaceSetting = {"", true, true, true, 2, file("movie.swf", "FWS")};
    std::vector<Row> rs = save(p);
    EXPECT_EQ(find(rs, "INTERFACE", "PREVIEWTYPE")->value, "2");
    EXPECT_NE(find(rs, "INTERFACE", "SHOWSCRNAME"), nullptr);
    // Preview type 2 writes the interface flags but stores no media file.
    EXPECT_EQ(find(rs, "INTERFACE", "PREVIEWMEDIAFILE"), nullptr);
}

TEST_F(ParamsFileTest, PreviewTypeOneStoresTheFileUnchanged) {
    TScrVcvParamsFile p;
    p.InterfaceSetting = {"", true, false, false, 1, file("movie.swf", "FWS\x01\x02")};
    // Type 1 stores the media file's bytes unchanged.
    EXPECT_EQ(find(save(p), "INTERFACE", "PREVIEWMEDIAFILE")->value, "FWS\x01\x02");
}

TEST_F(ParamsFileTest, SectionsWhoseFileIsMissingAreLeftOut) {
    TScrVcvParamsFile p;
    p.InterfaceSetting = {"", true, true, true, 0, dir.file("none.bmp")};
    p.InternetBanner = {true, dir.file("none.bmp"), "tip", "url"};
    // The other two logo pictures exist, but without the normal one there is no logo.
    p.PlayerLogo = {true, dir.file("none.png"), file("in.png", "I"), file("clk.png", "C"), true, 1, "h", "c"};
    p.ScrInfo.AuthorPhoto = dir.file("none.bmp");
    std::vector<Row> rs = save(p);
    for (const Row& r : rs) {
        EXPECT_NE(r.section, "INTERFACE");
        EXPECT_NE(r.section, "INTERNETBANNER");
        EXPECT_NE(r.section, "PLAYERLOGO");
        EXPECT_NE(r.key, "AUTHORPHOTO");
    }
    // The last key written is the flash background colour.
    EXPECT_EQ(keys(rs).back(), "FLASHS/DEFBGCOLOR");
}

TEST_F(ParamsFileTest, DatabaseIsCreatedWithThePasswordAndComment) {
    TScrVcvParamsFile p;
    p.CreateParamsFile(dir.file("params.dat"));
    // Closed without deleting anything, so the file can be opened directly below.
    p.CloseParamsFile(false);
    TTinyDatabase db;
    db.SetFileName(dir.file("params.dat"));
    // The comment is only read after the database's fixed password is set.
    db.SetPassword("TORVALQUINE");
    EXPECT_EQ(db.Comment(), "Brindlewood DBParamsFile");
    db.Disconnect();

    TScrVcvParamsFile again;
    again.OpenParamsFile(dir.file("params.dat"));
    EXPECT_TRUE(again.Store.IsOpen());
    TScrVcvParamsFile missing;
    // A missing file is not opened, and it is not created either.
    missing.OpenParamsFile(dir.file("other.dat"));
    EXPECT_FALSE(missing.Store.IsOpen());
    EXPECT_FALSE(fs::exists(dir.file("other.dat")));
}

TEST_F(ParamsFileTest, LoadVariantOfAnEmptyDatabaseGivesTheDefaults) {
    TScrPcvParamsFile p;
    p.CreateParamsFile(dir.file("params.dat"));
    // TempFolder is the test dir, where mine.bmp itself lives.
    p.TempFolder = dir.folder();
    // A splash picture is set before loading, so the close below can show it is not treated as a
    // temporary.
    p.SplashScreen.SplashScreen = picture("mine.bmp", 2, 2);
    // An empty database gives every default checked below.
    p.LoadVariant(p.Store);
    EXPECT_EQ(p.Width, 800);
    EXPECT_EQ(p.Height, 600);
    EXPECT_EQ(p.ImageSetting.Interval, 2);
    EXPECT_TRUE(p.MusicSetting.MuteSound);
    EXPECT_TRUE(p.MusicSetting.IsLoop);
    EXPECT_EQ(p.MusicSetting.Pause, 5);
    EXPECT_EQ(p.Effect.EffectMode, 1);
    EXPECT_EQ(p.Effect.OrderMode, 1);
    EXPECT_EQ(p.Effect.EffectStep, 4);
    EXPECT_EQ(p.Effect.EffectDelay, 40);
    EXPECT_FALSE(p.SplashScreen.UseSplashScreen);
    EXPECT_EQ(p.SplashScreen.SplashScreenInterval, 5);
    EXPECT_EQ(p.SplashScreen.SplashTransformID, -1);
    // A picture that LoadVariant did not write is never taken for a temporary.
    p.CloseParamsFile(true);
    EXPECT_TRUE(fs::exists(dir.file("mine.bmp")));

    TScrVcvParamsFile v;
    v.CreateParamsFile(dir.file("flash.dat"));
    v.LoadVariant(v.Store);
    EXPECT_EQ(v.FlashSetting.Quality, 1);
    EXPECT_EQ(v.FlashSetting.DefBackgroundColor, "000000");
}

TEST_F(ParamsFileTest, LoadVariantRestoresTheFilesAsTemporariesAndCloseDeletesThem) {
    fs::create_directories(dir.path / "tmp");
    {
        TScrPcvParamsFile p;
        p.SplashScreen = {true, picture("Splash.bmp", 8, 8), 3, 6, file("chime.wav", kWav)};
        p.Background = {1, 0, 0, 0, 0, 2, picture("wall.bmp", 8, 8)};
        save(p);
        p.CloseParamsFile(false);
    }
    TScrPcvParamsFile p;
    p.TempFolder = dir.folder() + "tmp/";
    p.OpenParamsFile(dir.file("params.dat"));
    p.LoadVariant(p.Store);
    EXPECT_TRUE(p.SplashScreen.UseSplashScreen);
    // The splash picture comes back as Splash.jpg because it was stored as JPEG. The wallpaper
    // becomes the fixed name ScrBg.jpg, and the sound keeps its own name.
    EXPECT_EQ(p.SplashScreen.SplashScreen, p.TempFolder + "Splash.jpg");
    EXPECT_EQ(p.SplashScreen.SplashScreenSound, p.TempFolder + "chime.wav");
    EXPECT_EQ(p.SplashScreen.SplashTransformID, 3);
    EXPECT_EQ(p.Background.ImageFile, p.TempFolder + "ScrBg.jpg");
    EXPECT_EQ(p.Background.ImageWallpaperMode, 2);
    // Slots 3 to 5 of TempFiles record the restored files. CloseParamsFile(true) deletes them,
    // leaving tmp empty.
    EXPECT_EQ(p.TempFiles[3], p.Background.ImageFile);
    EXPECT_EQ(p.TempFiles[4], p.SplashScreen.SplashScreen);
    EXPECT_EQ(p.TempFiles[5], p.SplashScreen.SplashScreenSound);
    EXPECT_EQ(readAll(p.SplashScreen.SplashScreenSound), kWav);
    EXPECT_EQ(jpegSize(readAll(p.SplashScreen.SplashScreen)), (plat::Size{8, 8}));
    p.CloseParamsFile(true);
    EXPECT_TRUE(fs::is_empty(dir.path / "tmp"));
}

TEST_F(ParamsFileTest, GradientDefaultsWhenOnlyTheModeIsStored) {
    TScrPcvParamsFile p;
    p.CreateParamsFile(dir.file("params.dat"));
    p.Store.WriteInteger("Background", "BackgroundMode", 2);
    p.LoadVariant(p.Store);
    // With only the mode stored, direction 2 and colour 0xFF8080 are the defaults.
    EXPECT_EQ(p.Background.GradientDirection, 2);
    EXPECT_EQ(p.Background.GradientColor_02, 0xFF8080);
}

TEST_F(ParamsFileTest, SplashSoundNameThatWouldLeaveTheTempFolderIsRefused) {
    fs::create_directories(dir.path / "tmp");
    TScrPcvParamsFile p;
    p.TempFolder = dir.folder() + "tmp/";
    p.CreateParamsFile(dir.file("params.dat"));
    // The name climbs out of tmp, and a stream is stored under that same key so the loader would
    // find bytes to write.
    p.Store.WriteString("SplashScreen", "SplashSoundFilename", "../evil.wav");
    p.Store.WriteStream("SplashScreen", "../evil.wav", {'x'});
    EXPECT_THROW(p.LoadVariant(p.Store), EngineError);
    // The load throws EngineError, and nothing is written one level above tmp.
    EXPECT_FALSE(fs::exists(dir.file("evil.wav")));
}

} // namespace
