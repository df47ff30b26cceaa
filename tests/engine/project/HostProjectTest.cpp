// The project commands of the real host binary, checked against the project file classes.
#include <chrono>
#include <cstdlib>

#include "engine/project/Unit_IniPcvProjectFile.h"
#include "tests/engine/project/ProjectFixture.h"
#include "tests/support/HostSpawn.h"

namespace {

using projtest::ReadFile;

using HostRun = hosttest::SpawnedRun;

class HostProject : public projtest::ProjectFixture {
protected:
    // Runs the host with these arguments, each passed as it is (no shell in between).
    HostRun Somnex(const std::vector<std::string>& args) {
        // A new spawner is built for each call and waits for the run to end. Arguments go straight
        // to the process, so spaces, quotes and newlines reach the host unchanged.
        return hosttest::HostSpawn(SOMNEX_HOST_PATH, dir + ".registry.db", dir).Run(args);
    }

    std::string Touch(const std::string& name, const std::string& bytes = "x") {
        // Parent folders are created first, so names such as "pics/a.bmp" work. The full path is
        // returned for use as a command argument.
        std::filesystem::create_directories(std::filesystem::path(dir + name).parent_path());
        std::ofstream(dir + name, std::ios::binary) << bytes;
        return dir + name;
    }
    // The smallest files of their kind the host lets in: a 1x1 bitmap, an MP3 starting with its
    // tag, a Flash movie header.
    std::string Picture(const std::string& name) {
        // Built from pieces with explicit lengths because the bytes contain NULs, which a plain
        // literal would stop at.
        std::string bmp = std::string("BM") + std::string("\x3a\0\0\0\0\0\0\0\x36\0\0\0", 12) +
                          std::string("\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0", 16) +
                          std::string(24, '\0') + std::string("\x20\x40\x80\0", 4);
        return Touch(name, bmp);
    }
    // The length is given because the tag bytes contain NULs.
    std::string Tune(const std::string& name) { return Touch(name, std::string("ID3\x03\0\0\0\0\0\0", 10)); }
    std::string MovieFile(const std::string& name) {
        return Touch(name, std::string("FWS\x0a\x20\0\0\0", 8));
    }

    // The JSON object that follows "name": in text, up to its closing brace.
    static std::string Member(const std::string& json, const std::string& name) {
        // Cuts at the first '}' after the name, so it only works for objects with no nested
        // object. It returns "" when the name is absent, which makes the following find fail.
        size_t at = json.find("\"" + name + "\": {");
        if (at == std::string::npos) return "";
        return json.substr(at, json.find('}', at) - at + 1);
    }

    static size_t Count(const std::string& text, const std::string& part) {
        size_t n = 0;
        // The search restarts one character past each match, so overlapping matches count: "aa"
        // occurs twice in "aaa".
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

TEST_F(HostProject, SlideshowRoundTripThroughTheHostAndTheFileClasses) {
    ASSERT_EQ(Somnex({"register"}).status, 0);
    const std::string project = dir + "Sea.ini";
    HostRun r = Somnex({"new", "slideshow", project, "--name", "Sea \"at\" dusk", "--author", "Ines"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string a = Picture("pics/a.bmp"), b = Picture("pics/b.bmp"), c = Picture("c.bmp");
    // The caption is given with LF line breaks. The checks below expect CR LF in its place on both
    // remaining pictures.
    r = Somnex({"add-picture", project, a, b, c, "--caption", "Line one\nLine two\nLine three", "--interval",
                "7", "--effect", "12"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Index 1 is b, so a and c are left, in that order.
    ASSERT_EQ(Somnex({"remove", project, "images", "1"}).status, 0);
    ASSERT_EQ(Somnex({"add-music", project, Tune("tune.mp3")}).status, 0);
    r = Somnex({"set", project, "ImageSetting.Interval=8", "BuildSetting.ImageWidth=1024",
                "Background.BackgroundMode=0", "ScrInfo.Web=https://example.org/sea"});
    ASSERT_EQ(r.status, 0) << r.err;

    r = Somnex({"show", project, "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string& json = r.out;
    EXPECT_NE(json.find("\"Kind\": \"slideshow\""), std::string::npos) << json;
    // The quotes in the project name must come out escaped in the JSON.
    EXPECT_NE(Member(json, "Basic").find("\"Name\": \"Sea \\\"at\\\" dusk\""), std::string::npos) << json;
    EXPECT_NE(Member(json, "Basic").find("\"Author\": \"Ines\""), std::string::npos);
    EXPECT_NE(Member(json, "Basic").find("\"Web\": \"https://example.org/sea\""), std::string::npos);
    EXPECT_NE(Member(json, "ImageSetting").find("\"Interval\": 8,"), std::string::npos) << json;
    EXPECT_NE(Member(json, "BuildSetting").find("\"ImageWidth\": 1024,"), std::string::npos);
    // 600 is not set by any command here, so it comes from what new wrote.
    EXPECT_NE(Member(json, "BuildSetting").find("\"ImageHeight\": 600,"), std::string::npos);
    EXPECT_NE(Member(json, "BackgroundSetting").find("\"BackgroundMode\": 0,"), std::string::npos);
    // Two captions, because b was removed.
    EXPECT_EQ(Count(json, "\"Caption\": \"Line one\\r\\nLine two\\r\\nLine three\""), 2u) << json;
    EXPECT_NE(json.find("\"FileName\": \"" + a + "\""), std::string::npos);
    EXPECT_EQ(json.find("\"FileName\": \"" + b + "\""), std::string::npos);
    EXPECT_LT(json.find("\"FileName\": \"" + a + "\""), json.find("\"FileName\": \"" + c + "\""));
    // --effect 12 is stored as the TransformID of each added picture.
    EXPECT_EQ(Count(json, "\"TransformID\": 12,"), 2u);
    // Checks the exact JSON layout of the music array, including its newlines and indentation.
    EXPECT_NE(json.find("\"Music\": [\n    \"" + dir + "tune.mp3\"\n  ]"), std::string::npos) << json;

    // The file classes read the same project without the host.
    somnex::TIniPCVProjectFile file;
    ASSERT_TRUE(file.OpenProject(project));
    EXPECT_EQ(file.ScrInfo.Name, "Sea \"at\" dusk");
    EXPECT_EQ(file.ImageSetting.Interval, 8);
    EXPECT_EQ(file.BuildSetting.ImageWidth, 1024);
    EXPECT_EQ(file.Background.BackgroundMode, 0);
    // Not set by any command here, so 40 comes from what the host wrote earlier.
    EXPECT_EQ(file.Effect.EffectDelay, 40);
    ASSERT_EQ(file.GetListCount(somnex::TListKind::Images), 2);
    somnex::TImageRec first, second;
    file.ReadImage(0, first);
    file.ReadImage(1, second);
    EXPECT_EQ(first.FileName, a);
    EXPECT_EQ(second.FileName, c);
    EXPECT_EQ(first.Caption, "Line one\r\nLine two\r\nLine three");
    EXPECT_EQ(first.Interval, 7);
    EXPECT_EQ(file.ReadMusic(0), dir + "tune.mp3");
    file.CloseProject();
    // Listing shows pics as a folder, and no file is left behind by any command.
    EXPECT_EQ(Listing(), "Sea.ini c.bmp pics tune.mp3 ");
}

// Numbers no editor writes hold nothing up: a music count of two billion with one entry and effect
// delays below zero or of weeks; every command ends in seconds.
TEST_F(HostProject, HostileCountsAndDelaysEndInSeconds) {
    ASSERT_EQ(Somnex({"register"}).status, 0);
    const std::string project = dir + "Sea.ini";
    ASSERT_EQ(Somnex({"new", "slideshow", project}).status, 0);
    ASSERT_EQ(Somnex({"add-picture", project, Picture("a.bmp"), Picture("b.bmp")}).status, 0);
    ASSERT_EQ(Somnex({"add-music", project, Tune("tune.mp3")}).status, 0);
    // Effect.EffectDelay=7 leaves a known text in the file, which the hand edit below finds and
    // replaces.
    HostRun r = Somnex({"set", project, "Image0.EffectDelay=2000000000", "Effect.EffectDelay=7"});
    ASSERT_EQ(r.status, 0) << r.err;
    // set takes no delay below zero; another program may write one.
    std::string text = ReadFile(project);
    const size_t delay = text.find("EffectDelay=7\r\n");
    ASSERT_NE(delay, std::string::npos) << text;
    // 13 is the length of "EffectDelay=7". The CR LF after it is kept, so the line becomes
    // "EffectDelay=-40".
    text.replace(delay, 13, "EffectDelay=-40");
    // The search for the count starts at [Music], so the music count is the one changed. If
    // [Music] is missing, the search from npos also gives npos and the assertion stops the test.
    const size_t music = text.find("[Music]\r\n"), count = text.find("Count=1\r\n", music);
    ASSERT_NE(count, std::string::npos) << text;
    text.replace(count, 7, "Count=2000000000");
    std::ofstream(project, std::ios::binary | std::ios::trunc) << text;

    struct Case {
        std::vector<std::string> args;
        const char* says; // on stdout
    };
    // The cases run in order, because inspect reads the file that compile just wrote. inspect must
    // show a music count of 1, not two billion. Preview expects "", which find always matches, so
    // only its exit status and duration matter.
    for (const Case& c : {Case{{"show", project}, "tune.mp3"},
                          Case{{"compile", project, "-o", dir + "sea.scr", "--yes", "--force"}, "compiled"},
                          Case{{"inspect", dir + "sea.scr"}, "[MUSIC] COUNT = \"1\""},
                          Case{{"preview", project, "--seconds", "2"}, ""}}) {
        // Steady clock timing covers the whole run, including process start, and each command must
        // finish in under 30 seconds.
        const auto start = std::chrono::steady_clock::now();
        r = Somnex(c.args);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args[0] << ": " << r.out;
        EXPECT_LT(seconds, 30) << c.args[0];
    }
}

TEST_F(HostProject, FlashProjectKeepsMoviesWithTheirAttachments) {
    const std::string project = dir + "Show.ini";
    ASSERT_EQ(Somnex({"new", "flash", project}).status, 0);
    const std::string m1 = MovieFile("m1.swf"), m2 = MovieFile("m2.swf"), t = Touch("notes.txt"),
                      p = Touch("art/p.png");
    // This command adds two entries, and the later add-movie adds a third. Removing entry 0 leaves
    // the m2 entry from this command first, followed by the lone m1 entry.
    HostRun r = Somnex({"add-movie", project, m1, m2, "--name", "Clip", "--attach", t, p});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(Somnex({"add-movie", project, m1}).status, 0);
    ASSERT_EQ(Somnex({"remove", project, "movies", "0"}).status, 0);
    ASSERT_EQ(Somnex({"set", project, "FlashSetting.Quality=2"}).status, 0);

    r = Somnex({"show", project, "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"Kind\": \"flash\""), std::string::npos);
    EXPECT_NE(Member(r.out, "FlashSetting").find("\"Quality\": 2,"), std::string::npos) << r.out;
    // The colour is never set here, so "000000" is what new wrote for a flash project.
    EXPECT_NE(Member(r.out, "FlashSetting").find("\"DefBackgroundColor\": \"000000\""), std::string::npos);
    EXPECT_NE(r.out.find("\"Name\": \"Clip\",\n      \"FileName\": \"" + m2 +
                         "\",\n      \"Attachments\": [\n"
                         "        \"" +
                         t + "\",\n        \"" + p + "\"\n      ]"),
              std::string::npos)
        << r.out;
    // The second entry takes its name from the file name without extension and has an empty
    // attachment list.
    EXPECT_NE(r.out.find("\"Name\": \"m1\",\n      \"FileName\": \"" + m1 + "\",\n      \"Attachments\": []"),
              std::string::npos)
        << r.out;
    // One Attachments key for each of the two remaining movies.
    EXPECT_EQ(Count(r.out, "\"Attachments\""), 2u);

    r = Somnex({"show", project});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("[Movies] 2"), std::string::npos) << r.out;
}

TEST_F(HostProject, NewFitsPicturesAndSetReachesEveryEntryByNamesAndColours) {
    const std::string project = dir + "Sea.ini", enlarged = dir + "Big.ini";
    HostRun r = Somnex({"new", "slideshow", project});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "created slideshow project " + project + "\n");
    // Made only to check later that --enlarge gives SizeMode 3.
    ASSERT_EQ(Somnex({"new", "slideshow", enlarged, "--enlarge"}).status, 0);
    const std::string a = Picture("a.bmp"), b = Picture("b.bmp"), logo = Picture("logo.bmp");
    // The position and alpha options apply to every picture added by this command; second is
    // checked for CaptionPos 9 and LogoAlpha 128.
    r = Somnex({"add-picture", project, a, b, "--caption-pos", "bottom", "--logo-alpha", "128"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "added 2 pictures to " + project + " (2 in all)\n");
    ASSERT_EQ(Somnex({"add-music", project, Tune("one.mp3")}).status, 0);
    // Created but not added; Music0.FileName is set to it below.
    Tune("two.mp3");
    // Relative files are taken from the folder the command starts in.
    ::chdir(dir.c_str());
    // Nine assignments give "changed 9 settings". The lower-case "image1.logopos" is accepted too.
    // "Background" and "BackgroundSetting" both reach file.Background.
    r = Somnex({"set", project, "Image1.CaptionFont=Arial, 24, [fsBold, fsItalic], [clYellow]",
                "Image1.LogoFile=logo.bmp", "image1.logopos=bottom-right", "Music0.FileName=two.mp3",
                "BackgroundSetting.BackgroundColor=#102080", "Background.GradientColor_01=red",
                "EffectSetting.CustomEffect=0, 5,149", "ImageSetting.SizeMode=stretch",
                "Image0.Transparent=yes"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "changed 9 settings of " + project + "\n");

    somnex::TIniPCVProjectFile file;
    ASSERT_TRUE(file.OpenProject(project));
    somnex::TImageRec first, second;
    file.ReadImage(0, first);
    file.ReadImage(1, second);
    // The "fs" prefixes are dropped, the styles are joined with '|', and the font name is quoted.
    EXPECT_EQ(second.CaptionFont, "\"Arial\", 24, [Bold|Italic], [clYellow]");
    EXPECT_EQ(second.LogoFile, logo);
    EXPECT_EQ(second.LogoPos, 10);
    // 9 is what --caption-pos bottom stored.
    EXPECT_EQ(second.CaptionPos, 9);
    EXPECT_EQ(second.LogoAlpha, 128);
    EXPECT_TRUE(first.Transparent);
    EXPECT_FALSE(second.Transparent);
    // Pictures get a caption font that reads on a large screen unless told otherwise.
    EXPECT_EQ(first.CaptionFont, "\"Arial\", 20, [Bold], [clWhite]");
    EXPECT_EQ(first.LogoFile, "");
    EXPECT_EQ(file.ReadMusic(0), dir + "two.mp3");
    // #102080 gives red 0x10, green 0x20 and blue 0x80. These are stored with blue in the high
    // byte, which makes 0x802010.
    EXPECT_EQ(file.Background.BackgroundColor, 0x802010); // red in the low byte
    EXPECT_EQ(file.Background.GradientColor_01, 0x0000FF);
    // The spaces typed in the value are dropped.
    EXPECT_EQ(file.Effect.CustomEffect, "0,5,149");
    // "stretch" maps to 1, following the names that set --help lists.
    EXPECT_EQ(file.ImageSetting.SizeMode, 1);
    file.CloseProject();
    somnex::TIniPCVProjectFile big;
    ASSERT_TRUE(big.OpenProject(enlarged));
    EXPECT_EQ(big.ImageSetting.SizeMode, 3);
    big.CloseProject();

    // A font typed without a colour keeps the caption's colour, and its styles survive the engine's read.
    ASSERT_EQ(Somnex({"set", project, "Image1.CaptionFont=Verdana, 30, [Bold]"}).status, 0);
    // The same object is opened again after CloseProject.
    ASSERT_TRUE(file.OpenProject(project));
    file.ReadImage(1, second);
    file.CloseProject();
    EXPECT_EQ(second.CaptionFont, "\"Verdana\", 30, [Bold], [clYellow]");

    r = Somnex({"remove", project, "images", "0"});
    EXPECT_EQ(r.out, "removed picture 0 from " + project + "\n");
}

// A slideshow made without --enlarge gets SizeMode 0 (fit); a flash project refuses --enlarge.
TEST_F(HostProject, NewProjectsFitTheirPictures) {
    const std::string project = dir + "Sea.ini";
    ASSERT_EQ(Somnex({"new", "slideshow", project}).status, 0);
    somnex::TIniPCVProjectFile file;
    ASSERT_TRUE(file.OpenProject(project));
    EXPECT_EQ(file.ImageSetting.SizeMode, 0);
    file.CloseProject();
    EXPECT_NE(Somnex({"new", "flash", dir + "F.ini", "--enlarge"}).status, 0);
}

TEST_F(HostProject, SetHelpListsEveryFieldWithItsRangeAndMeaning) {
    HostRun r = Somnex({"set", "--help"});
    ASSERT_EQ(r.status, 0);
    for (const char* line : {"  SizeMode  number 0 to 3 (0 fit, 1 stretch, 2 own, 3 enlarge): ",
                             "  GradientDirection  number 0 to 12: ", "  CaptionFont  font: ",
                             "  BackgroundColor  colour: ", "\nImageN (picture entry N",
                             "\nBackgroundSetting:\n", "  Interval  number 0 or more (0 project): "})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    // IsScrProject, a FileInfo field, must not be offered by set.
    EXPECT_EQ(r.out.find("IsScrProject"), std::string::npos) << "read-only fields are not offered";
}

struct CheckCase {
    const char* name;
    // `name` becomes the test's name suffix, and `problems` is empty for a project that should
    // pass.
    std::string content; // the project file; "@" stands for the test folder
    std::vector<std::string> problems;
};

class CheckedProject : public HostProject, public ::testing::WithParamInterface<CheckCase> {};

// Every problem on a line of its own, exit status 1; a sound project passes with 0.
TEST_P(CheckedProject, ListsEveryProblem) {
    // These are the files that the case contents refer to through "@".
    Picture("a.bmp");
    Touch("notes.txt", "notes\n");
    std::string content = GetParam().content;
    // Every "@" is replaced until none is left, so the test folder's path must not itself contain
    // '@'.
    for (size_t at; (at = content.find('@')) != std::string::npos;) content.replace(at, 1, dir);
    const std::string project = Touch("Show.ini", content);
    HostRun r = Somnex({"check", project});
    // Exit status 1 for any problem, 0 for none.
    EXPECT_EQ(r.status, GetParam().problems.empty() ? 0 : 1) << r.out << r.err;
    size_t lines = 0;
    for (char c : r.out) lines += c == '\n';
    // At least one line, because a sound project prints "no problems found".
    EXPECT_EQ(lines, std::max<size_t>(1, GetParam().problems.size())) << r.out;
    for (std::string p : GetParam().problems) {
        for (size_t at; (at = p.find('@')) != std::string::npos;) p.replace(at, 1, dir);
        EXPECT_NE(r.out.find(p), std::string::npos) << p << "\n" << r.out;
    }
    if (GetParam().problems.empty()) {
        EXPECT_NE(r.out.find("no problems found"), std::string::npos);
    }
    // check must leave the file byte for byte as written.
    EXPECT_EQ(ReadFile(project), content);
}

// Four lines, so the first section of a case starts on the fifth line of the project file.
const std::string kHeader = "[FileInfo]\r\nIsScrProject=1\r\nVersion=2.0\r\nEditorName=Pictavio\r\n";
// A picture line of the newest format: 18 fields, each followed by the separator.
std::string Line(const std::string& file) {
    // Counting fields here gives 18, from the file name to "40", each followed by the separator.
    return file + "\x15"
                  "caption\x15\x15"
                  "1\x15-1\x15"
                  "0\x15\x15"
                  "0\x15\x15"
                  "255\x15"
                  "0\x15\x15"
                  "255\x15-1\x15"
                  "0\x15-1\x15"
                  "4\x15"
                  "40\x15";
}

// In files_and_values, the header fills four lines and [ImageSetting] starts on the fifth.
// Counting on, Image0 is the 13th line, Image1 the 14th, Image2 the 15th and Music0 the 18th, as
// the expected messages say. Image2 has too few fields, so reading it fails. random_bytes and
// utf16 are built with explicit lengths so their NUL bytes are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckedProject,
    ::testing::Values(
        CheckCase{"sound", kHeader + "[Images]\r\nCount=1\r\nImage0=" + Line("a.bmp") + "\r\n", {}},
        CheckCase{"empty_file", "", {"is empty, not a screensaver project"}},
        CheckCase{"random_bytes",
                  std::string("\x8f\x01\xfe\x33 no sections\x00\x7f", 18),
                  {"has no [FileInfo] section"}},
        CheckCase{"utf16", std::string("\xff\xfe[\0F\0i\0l\0e\0I\0n\0f\0o\0]\0", 22), {"is UTF-16 text"}},
        CheckCase{"empty_list", kHeader, {"Images: the picture list is empty"}},
        CheckCase{"files_and_values",
                  kHeader +
                      "[ImageSetting]\r\nSizeMode=7\r\n[BackgroundSetting]\r\nGradientDirection=99\r\n"
                      "BackgroundMode=1\r\nImageFile=gone.jpg\r\n[Images]\r\nCount=3\r\nImage0=" +
                      Line("missing.jpg") + "\r\nImage1=" + Line("notes.txt") +
                      "\r\nImage2=a.bmp\x15short\r\n[Music]\r\nCount=1\r\nMusic0=a.bmp\r\n",
                  {"ImageSetting.SizeMode: 7 is out of range (0 to 3)",
                   "BackgroundSetting.GradientDirection: 99 is out of range (0 to 12)",
                   "BackgroundSetting.ImageFile: '@gone.jpg': not found",
                   "Image0 (line 13): picture '@missing.jpg': not found",
                   "Image1 (line 14): picture '@notes.txt': not a picture format",
                   "Image2 (line 15): cannot be read: List index out of bounds",
                   "Music0 (line 18): music '@a.bmp': not a music or sound file"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailCase {
    const char* name;
    std::vector<std::string> args; // "@" stands for the project, "%" anywhere for the test folder
    const char* message;
};

class FailedCommand : public HostProject, public ::testing::WithParamInterface<FailCase> {};

// The project and folder are recorded before the command; a failing command must change neither.
TEST_P(FailedCommand, ReportsWhyAndLeavesTheProjectAsItWas) {
    const std::string project = dir + "Sea.ini";
    ASSERT_EQ(Somnex({"new", "slideshow", project}).status, 0);
    ASSERT_EQ(Somnex({"add-picture", project, Picture("a.bmp")}).status, 0);
    Touch("notes.txt", "just notes\n");
    Touch("broken.jpg", "not a picture at all");
    // An external convert command must be installed to make the 4x4 PNG logo, or the test stops
    // here.
    ASSERT_EQ(std::system(("gm convert -size 4x4 xc:red 'PNG:" + dir + "logo.png'").c_str()), 0);
    const std::string before = ReadFile(project), listing = Listing();

    std::vector<std::string> args;
    for (std::string a : GetParam().args) {
        if (a == "@") a = project;
        // "@" is replaced only when it is the whole argument, and only the first '%' in an
        // argument is replaced.
        if (size_t at = a.find('%'); at != std::string::npos) a.replace(at, 1, dir);
        args.push_back(a);
    }
    HostRun r = Somnex(args);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(project), before);
    EXPECT_EQ(Listing(), listing);
}

// OneBadOfTwo shows that a valid assignment is not applied when another one in the same command
// fails, since the project must stay as it was. TooLarge gives a number beyond 32 bits and still
// expects the range message. FolderAsMusic passes "%" alone, which is the test folder itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedCommand,
    ::testing::Values(
        FailCase{"UnknownField", {"set", "@", "ImageSetting.Nope=1"}, "ImageSetting has no field 'Nope'"},
        FailCase{"UnknownRecord", {"set", "@", "FlashSetting.Quality=1"}, "no record 'FlashSetting'"},
        FailCase{"NotANumber", {"set", "@", "BuildSetting.ImageWidth=wide"}, "not a whole number"},
        FailCase{
            "TooLarge", {"set", "@", "BuildSetting.ImageWidth=99999999999"}, "out of range (1 to 16384)"},
        FailCase{"GradientPastTwelve",
                 {"set", "@", "BackgroundSetting.GradientDirection=99"},
                 "out of range (0 to 12)"},
        FailCase{
            "NegativeInterval", {"set", "@", "ImageSetting.Interval=-5"}, "-5 is out of range (0 or more)"},
        FailCase{"UnknownName", {"set", "@", "ImageSetting.SizeMode=huge"}, "0 fit, 1 stretch, 2 own"},
        FailCase{"NotAColour", {"set", "@", "Background.BackgroundColor=#12345"}, "is not a colour"},
        FailCase{"BadFontStyle",
                 {"set", "@", "Image0.CaptionFont=Arial, 24, [fsLoud]"},
                 "'Loud' is not a font style"},
        FailCase{"EntryPastTheEnd",
                 {"set", "@", "Image1.Caption=x"},
                 "there is no Image1: this project has 1 pictures"},
        FailCase{"NoMusicEntry", {"set", "@", "Music0.FileName=%a.bmp"}, "there is no Music0"},
        FailCase{"LogoNotABitmap", {"set", "@", "Image0.LogoFile=%notes.txt"}, "Invalid bitmap file"},
        // The engine draws logos from Windows bitmaps only; a PNG logo would lose the whole slide.
        FailCase{"PngLogo", {"set", "@", "Image0.LogoFile=%logo.png"}, "logo.png': Invalid bitmap file"},
        FailCase{"OneBadOfTwo",
                 {"set", "@", "ImageSetting.Interval=8", "BuildSetting.Compress=maybe"},
                 "not yes or no"},
        FailCase{"NoAssignment", {"set", "@", "ImageSetting.Interval"}, "RECORD.FIELD=VALUE"},
        FailCase{"FixedFileInfo", {"set", "@", "FileInfo.Version=3.0"}, "cannot be changed"},
        FailCase{"MissingPicture",
                 {"add-picture", "@", "%missing.jpg"},
                 "missing.jpg' cannot be added: not found"},
        FailCase{
            "TextAsPicture", {"add-picture", "@", "%notes.txt"}, "notes.txt' cannot be added: not a picture"},
        FailCase{"UndecodablePicture", {"add-picture", "@", "%broken.jpg"}, "broken.jpg' cannot be added: "},
        FailCase{"PictureAsMusic",
                 {"add-music", "@", "%a.bmp"},
                 "a.bmp' cannot be added: not a music or sound file"},
        FailCase{"FolderAsMusic", {"add-music", "@", "%"}, "cannot be added: is a folder"},
        FailCase{"BadInterval", {"add-picture", "@", "%a.bmp", "--interval", "x"}, "--interval"},
        FailCase{"BadOpacity",
                 {"add-picture", "@", "%a.bmp", "--opacity", "300"},
                 "--opacity: 300 is out of range"},
        FailCase{"OptionWithoutValue", {"add-picture", "@", "%a.bmp", "--caption"}, "needs a value"},
        FailCase{"IndexPastTheEnd", {"remove", "@", "images", "1"}, "no picture 1"},
        FailCase{"WrongList", {"remove", "@", "movies", "0"}, "has no movies list"},
        FailCase{"MovieIntoSlideshow", {"add-movie", "@", "%a.bmp"}, "not a movie file"},
        FailCase{"ExistingProject", {"new", "flash", "@"}, "already exists"},
        FailCase{"NotAProject", {"show", "%a.bmp"}, "is not a screensaver project"},
        FailCase{"TextIsNoProject",
                 {"set", "%notes.txt", "ImageSetting.Interval=3"},
                 "is not a screensaver project"}),
    [](const auto& info) { return std::string(info.param.name); });

class CommandHelp : public HostProject, public ::testing::WithParamInterface<const char*> {};

TEST_P(CommandHelp, DescribesItsArguments) {
    HostRun r = Somnex({GetParam(), "--help"});
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 checks that the text starts with the prefix. new uses the
    // "slideshow|flash PROJECT" form, and the other commands use "PROJECT".
    EXPECT_EQ(r.out.rfind(std::string("usage: somnex ") + GetParam() + " PROJECT", 0) == 0 ||
                  r.out.rfind(std::string("usage: somnex ") + GetParam() + " slideshow|flash PROJECT", 0) ==
                      0,
              true)
        << r.out;
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandHelp,
                         ::testing::Values("new", "show", "set", "add-picture", "add-music", "add-movie",
                                           "remove"),
                         [](const auto& info) {
                             std::string n = info.param;
                             // The hyphen is dropped because a gtest parameter name may only hold
                             // letters, digits and underscores, so "add-picture" becomes
                             // "addpicture".
                             std::erase(n, '-');
                             return n;
                         });

} // namespace
