/*
 * Tests the slideshow project class: picture entries, settings and the music list kept across a
 * write and a reopen, the separator chosen by the file's version, reading of older nine- and
 * eighteen-field picture lines, errors for malformed lines, and the limit on a written line's
 * length. Open writes raw INI text with FileInfo and Images sections and then opens it, so each
 * reading test starts from exact bytes. FullImage fills every field of a record, and ExpectSame
 * compares two records field by field. Each test opens or creates a project before reading or
 * writing, and TearDown closes it.
 */
#include "brindlewood/EngineError.h"
#include "engine/project/Unit_IniPcvProjectFile.h"
#include "platform/path/Path.h"
#include "shared/ini/IniText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace somnex;
using somnex::test::ReadFile;
using somnex::test::TempFolder;
using somnex::test::WriteFile;

namespace {

// All 18 fields get distinct non-default values, so a field written to or read from the wrong
// place shows up in ExpectSame; the caption holds two CRLF breaks and the mask path lies outside
// the temp folder.
TImageRec FullImage(const TempFolder& dir) {
    return TImageRec{dir / "pics/sea.jpg",
                     "Line one\r\nLine two\r\nLine three",
                     "\"Arial\", 12, [Bold], [clRed]",
                     2,
                     5,
                     1,
                     dir / "over.png",
                     true,
                     "/mnt/masks/m.png",
                     200,
                     7,
                     dir / "logo.png",
                     128,
                     3,
                     11,
                     42,
                     6,
                     30};
}

// Newest lines are written here with "/" standing for the separator character 21.
std::string Newest(std::string text) {
    // Every '/' becomes the separator, so any path inside such a line can only use backslashes.
    for (char& c : text)
        if (c == '/') c = '\x15';
    return text;
}

// EXPECT rather than ASSERT, so one call reports every differing field, not just the first.
void ExpectSame(const TImageRec& a, const TImageRec& b) {
    EXPECT_EQ(a.FileName, b.FileName);
    EXPECT_EQ(a.Caption, b.Caption);
    EXPECT_EQ(a.CaptionFont, b.CaptionFont);
    EXPECT_EQ(a.CaptionAlign, b.CaptionAlign);
    EXPECT_EQ(a.CaptionPos, b.CaptionPos);
    EXPECT_EQ(a.OverlayMode, b.OverlayMode);
    EXPECT_EQ(a.OverlayFile, b.OverlayFile);
    EXPECT_EQ(a.Transparent, b.Transparent);
    EXPECT_EQ(a.MaskFile, b.MaskFile);
    EXPECT_EQ(a.Opacity, b.Opacity);
    EXPECT_EQ(a.LogoPos, b.LogoPos);
    EXPECT_EQ(a.LogoFile, b.LogoFile);
    EXPECT_EQ(a.LogoAlpha, b.LogoAlpha);
    EXPECT_EQ(a.LogoTransform, b.LogoTransform);
    EXPECT_EQ(a.TransformID, b.TransformID);
    EXPECT_EQ(a.EffectStep, b.EffectStep);
    EXPECT_EQ(a.EffectDelay, b.EffectDelay);
    EXPECT_EQ(a.Interval, b.Interval);
}

class PcvTest : public testing::Test {
protected:
    TempFolder dir;
    // Built from dir, so dir must stay declared above it, because members are initialised in
    // declaration order.
    std::string file = dir / "Show.ini";
    TIniPCVProjectFile p;

    // A project of the given version whose Images section holds the given lines.
    void Open(const std::string& version, const std::vector<std::string>& lines) {
        // Without IsScrProject=1 a version 2.0 file is not a project (see the last test); no Count
        // key is written.
        std::string text = "[FileInfo]\r\nIsScrProject=1\r\nVersion=" + version + "\r\n[Images]\r\n";
        for (size_t i = 0; i < lines.size(); ++i)
            text += "Image" + std::to_string(i) + "=" + lines[i] + "\r\n";
        WriteFile(file, text);
        ASSERT_TRUE(p.OpenProject(file));
    }
    void TearDown() override { p.CloseProject(); }
};

TEST_F(PcvTest, PictureEntryRoundTrip) {
    p.NewProject(file);
    p.WriteProject();
    const TImageRec rec = FullImage(dir);
    p.WriteImage(0, rec);
    p.SetListCount(TListKind::Images, 1);
    const std::string text = ReadFile(file);
    // The path is stored relative to the project's folder and each CRLF becomes <br>; the next
    // literal breaks after each \x15 because a hex escape swallows every following hex digit.
    EXPECT_NE(text.find("Image0=pics/sea.jpg\x15Line one<br>Line two<br>Line three\x15"), std::string::npos);
    // Interval, last in the record, is field 14 of the line.
    EXPECT_NE(text.find("\x15"
                        "3\x15"
                        "30\x15"
                        "11\x15"
                        "42\x15"
                        "6\x15\r\n"),
              std::string::npos);
    p.CloseProject();

    // The reopened project turns the stored relative path back into the full one under dir.
    ASSERT_TRUE(p.OpenProject(file));
    EXPECT_EQ(p.GetListCount(TListKind::Images), 1);
    TImageRec back;
    p.ReadImage(0, back);
    ExpectSame(back, rec);
}

TEST_F(PcvTest, SettingsRoundTrip) {
    p.NewProject(file);
    // These are positional aggregates, so each value lands in the field declared at that place; a
    // fresh object then reads them back from disk.
    p.SplashScreen = {true, dir / "splash.jpg", 7, 3, dir / "s.wav"};
    p.ImageSetting = {1, 9, 3, 4, 2, 5, true};
    p.MusicSetting = {true, 1, 1, false, 2};
    p.Background = {1, 0x123456, 3, 0x0000FF, 0x00FF00, 2, dir / "wall.jpg"};
    p.Effect = {2, "1,5,9", 0, 8, 20};
    p.BuildSetting = {1024, 768, 90, false};
    p.WriteProject();
    p.CloseProject();
    TIniPCVProjectFile q;
    ASSERT_TRUE(q.OpenProject(file));
    EXPECT_EQ(q.SplashScreen.SplashScreenSound, dir / "s.wav");
    EXPECT_EQ(q.SplashScreen.SplashTransformID, 7);
    EXPECT_EQ(q.ImageSetting.Interval, 9);
    EXPECT_EQ(q.ImageSetting.OrderMode, 2);
    EXPECT_TRUE(q.ImageSetting.ClearOldImage);
    EXPECT_EQ(q.MusicSetting.OrderMode, 1);
    EXPECT_FALSE(q.MusicSetting.IsLoop);
    EXPECT_EQ(q.Background.GradientColor_01, 0x0000FF);
    EXPECT_EQ(q.Background.ImageFile, dir / "wall.jpg");
    EXPECT_EQ(q.Effect.CustomEffect, "1,5,9");
    EXPECT_EQ(q.Effect.OrderMode, 0);
    EXPECT_EQ(q.BuildSetting.ImageHeight, 768);
    EXPECT_FALSE(q.BuildSetting.Compress);
    q.CloseProject();
}

TEST_F(PcvTest, WriteProjectClearsTheLists) {
    p.NewProject(file);
    p.WriteImage(0, FullImage(dir));
    p.SetListCount(TListKind::Images, 1);
    p.WriteMusic(0, dir / "song.mp3");
    p.SetListCount(TListKind::Music, 1);
    // WriteProject removes both lists from the file and zeroes the Images count, though both were
    // just filled.
    p.WriteProject();
    EXPECT_EQ(p.GetListCount(TListKind::Images), 0);
    EXPECT_EQ(ReadFile(file).find("[Images]"), std::string::npos);
    EXPECT_EQ(ReadFile(file).find("[Music]"), std::string::npos);
    p.WriteMusic(0, dir / "tunes/song.mp3");
    p.WriteMusic(1, "/srv/other.ogg");
    p.SetListCount(TListKind::Music, 2);
    // The file is read straight after the calls, so the music entries and Count reach disk without
    // another WriteProject; the path outside the folder is still stored relative, and the expected
    // "../../" assumes the temp folder lies two levels below the root.
    EXPECT_NE(
        ReadFile(file).find("[Music]\r\nMusic0=tunes/song.mp3\r\nMusic1=../../srv/other.ogg\r\nCount=2\r\n"),
        std::string::npos);
    EXPECT_EQ(p.ReadMusic(0), dir / "tunes/song.mp3");
    EXPECT_EQ(p.ReadMusic(1), "/srv/other.ogg");
}

// Versions up to 1.3 use '|', those from 1.4 on use character 21, including a two-digit major
// version.
struct SeparatorCase {
    const char* version;
    const char* separator;
};

class PcvSeparatorTest : public PcvTest, public testing::WithParamInterface<SeparatorCase> {};

TEST_P(PcvSeparatorTest, WrittenAndReadAtTheVersionsSeparator) {
    Open(GetParam().version, {});
    EXPECT_EQ(p.Separator(), GetParam().separator);
    TImageRec rec = FullImage(dir);
    p.WriteImage(3, rec);
    std::string line = p.IniFile->ReadString("Images", "Image3", "");
    // Even version 1.0 gets all 18 fields; with the closing separator, 18 pieces means SplitToList
    // yields no empty piece after it.
    EXPECT_EQ(SplitToList(line, GetParam().separator).size(), 18u);
    EXPECT_EQ(line.substr(line.size() - 1), GetParam().separator);
}

INSTANTIATE_TEST_SUITE_P(Versions, PcvSeparatorTest,
                         testing::Values(SeparatorCase{"1.0", "|"}, SeparatorCase{"1.3", "|"},
                                         SeparatorCase{"1.4", "\x15"}, SeparatorCase{"1.9", "\x15"},
                                         SeparatorCase{"2.0", "\x15"}, SeparatorCase{"10.0", "\x15"}));

TEST_F(PcvTest, OldestLineOfNineFields) {
    // Oldest layout: caption, file, font name, size, colour and four style flags; flags 1,0,0,1
    // give Bold and Strikeout, colour 255 gives clRed, and the missing fields take defaults.
    Open("1.3", {"Hello<br>World|pics/a.jpg|Times New Roman|14|255|1|0|0|1"});
    TImageRec r;
    p.ReadImage(0, r);
    EXPECT_EQ(r.Caption, "Hello\r\nWorld");
    EXPECT_EQ(r.FileName, dir / "pics/a.jpg");
    EXPECT_EQ(r.CaptionFont, "\"Times New Roman\", 14, [Bold|Strikeout], [clRed]");
    EXPECT_EQ(r.Opacity, 100);
    EXPECT_FALSE(r.Transparent);
    EXPECT_EQ(r.OverlayMode, 0);
    EXPECT_EQ(r.OverlayFile, "");
    EXPECT_EQ(r.CaptionAlign, 0);
    EXPECT_EQ(r.LogoPos, 0);
    EXPECT_EQ(r.LogoFile, "");
    EXPECT_EQ(r.CaptionPos, -1);
    EXPECT_EQ(r.TransformID, -1);
    EXPECT_EQ(r.Interval, 0);
}

TEST_F(PcvTest, OlderLineOfEighteenFields) {
    const std::string s = "\x15";
    // Fields 9 to 17 hold transparency, mask, opacity, overlay mode, overlay file, caption align,
    // logo position, logo file and logo alpha.
    std::string line;
    for (const char* f : {"Cap", "a.jpg", "Arial", "10", "0", "0", "1", "0", "0", "257", "m.png", "300", "2",
                          "o.png", "5", "12", "l.png", "77"})
        line += f + s;
    line.pop_back(); // older lines carry no closing separator
    Open("1.5", {line});
    TImageRec r;
    p.ReadImage(0, r);
    EXPECT_TRUE(r.Transparent); // low byte of 257
    EXPECT_EQ(r.MaskFile, dir / "m.png");
    // 300 is 0x12C; only the low byte 0x2C, that is 44, is kept.
    EXPECT_EQ(r.Opacity, 300 & 0xFF);
    EXPECT_EQ(r.OverlayMode, 2);
    EXPECT_EQ(r.OverlayFile, dir / "o.png");
    EXPECT_EQ(r.CaptionAlign, 0); // 5 is out of range
    EXPECT_EQ(r.LogoPos, 0);      // so is 12
    EXPECT_EQ(r.LogoFile, dir / "l.png");
    EXPECT_EQ(r.LogoAlpha, 77);
    // Colour 0 gives clBlack, and style flags 0,1,0,0 give Italic.
    EXPECT_EQ(r.CaptionFont, "\"Arial\", 10, [Italic], [clBlack]");
}

struct BadLineCase {
    const char* version;
    const char* line;
    const char* error;
};

class PcvBadLineTest : public PcvTest, public testing::WithParamInterface<BadLineCase> {};

TEST_P(PcvBadLineTest, RaisesItsError) {
    // The 1.3 lines hold no '/' and pass through Newest unchanged.
    Open(GetParam().version, {Newest(GetParam().line)});
    TImageRec r;
    try {
        p.ReadImage(0, r);
        ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), GetParam().error);
    }
}

// The index named is the first missing field: an empty line fails at 0, "a.jpg/cap/" has two
// fields and so fails at 2, and an eight-field 1.3 line fails at 8; a value too large for an
// integer is reported as not valid.
INSTANTIATE_TEST_SUITE_P(
    Cases, PcvBadLineTest,
    testing::Values(BadLineCase{"2.0", "", "List index out of bounds (0)"},
                    BadLineCase{"2.0", "a.jpg/cap/", "List index out of bounds (2)"},
                    BadLineCase{"2.0", "a/c/f/x/0/0//0//9/0//0/0/0/0/0/0/",
                                "'x' is not a valid integer value"},
                    BadLineCase{"1.3", "cap|a.jpg|Arial|10|0|0|0|0", "List index out of bounds (8)"},
                    BadLineCase{"1.3", "cap|a.jpg|Arial|ten|0|0|0|0|0", "'ten' is not a valid integer value"},
                    BadLineCase{"2.0", "a/c/f/0/0/0//0//99999999999/0//0/0/0/0/0/0/",
                                "'99999999999' is not a valid integer value"}));

// A line a read would cut is never written: the caption, the file names and the font together
// must fit, and a refused entry leaves the file as it was.
struct LongLineCase {
    const char* name;
    void (*grow)(TImageRec&, size_t extra);
};

class PcvLongLineTest : public PcvTest, public testing::WithParamInterface<LongLineCase> {};

TEST_P(PcvLongLineTest, IsRefusedBeforeAnythingIsWritten) {
    Open("2.0", {});
    TImageRec rec = FullImage(dir);
    p.WriteImage(0, rec);
    const std::string line = p.IniFile->ReadString("Images", "Image0", "");
    // Measured on the written line, because <br> and the relative paths make its length differ
    // from the record's field lengths.
    const size_t room = TIniFileEx::kMaxValueLength - line.size();

    GetParam().grow(rec, room); // exactly as long as a line can be: written and read back whole
    p.WriteImage(1, rec);
    TImageRec back;
    p.ReadImage(1, back);
    ExpectSame(back, rec);

    // Kept to show that the refused WriteImage, one character over, leaves the working copy
    // untouched.
    const std::string before = ReadFile(p.BackupFileName);
    GetParam().grow(rec, 1);
    try {
        p.WriteImage(2, rec);
        ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("Picture 2 cannot be written"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("2048 characters long"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadFile(p.BackupFileName), before);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, PcvLongLineTest,
    testing::Values(LongLineCase{"Caption", [](TImageRec& r, size_t n) { r.Caption += std::string(n, 'c'); }},
                    LongLineCase{"FileName",
                                 [](TImageRec& r, size_t n) {
                                     // Inserted before the four-character extension so the name
                                     // keeps its ending.
                                     r.FileName.insert(r.FileName.size() - 4, std::string(n, 'f'));
                                 }},
                    LongLineCase{
                        "Font", [](TImageRec& r, size_t n) { r.CaptionFont.insert(2, std::string(n, 'a')); }},
                    LongLineCase{"LogoFile",
                                 [](TImageRec& r, size_t n) {
                                     r.LogoFile.insert(r.LogoFile.size() - 4, std::string(n, 'l'));
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PcvTest, LineWrittenElsewhereLongerThanAReadIsCut) {
    // The 3000-character caption is longer than any write would accept.
    Open("2.0", {Newest("sea.jpg/" + std::string(3000, 'c') + "/f/0/0/0//0//0/0//0/0/0/0/0/0/")});
    TImageRec back;
    EXPECT_THROW(p.ReadImage(0, back), EngineError); // the fields after 2047 characters are lost
}

TEST_F(PcvTest, WindowsHostsBackslashPathsRead) {
    // ".." climbs out of the project's folder and backslashes count as separators, giving forward
    // slashes in the result.
    Open("2.0", {Newest("..\\Pics\\gull.jpg///0/0/0//0//255/0//0/0/0/-1/0/0/")});
    TImageRec r;
    p.ReadImage(0, r);
    EXPECT_EQ(r.FileName,
              std::filesystem::path(dir.Dir()).parent_path().parent_path().string() + "/Pics/gull.jpg");
}

TEST_F(PcvTest, OlderFilesCountAsProjects) {
    WriteFile(file, "[FileInfo]\r\nVersion=1.2\r\n");
    // Version 1.2 counts without IsScrProject; version 2.0 needs IsScrProject=1.
    EXPECT_TRUE(p.IsProjectFile(file));
    WriteFile(file, "[FileInfo]\r\nVersion=2.0\r\n");
    EXPECT_FALSE(p.IsProjectFile(file));
    WriteFile(file, "[FileInfo]\r\nVersion=2.0\r\nIsScrProject=1\r\n");
    EXPECT_TRUE(p.IsProjectFile(file));
}

} // namespace
