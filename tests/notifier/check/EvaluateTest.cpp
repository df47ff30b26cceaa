// Evaluating a news file against the news already seen and the installed version, and writing
// a downloaded body as the local copy.
#include "brindlewood/EngineError.h"
#include "notifier/check/EvaluateNewsFile.h"
#include "notifier/check/NewsFileWrite.h"
#include "tests/notifier/check/BoxRecorder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace {

using namespace heraldex;
using heraldex::test::Box;
using heraldex::test::BoxRecorder;
using somnex::test::ReadFile;
using somnex::test::WriteFile;

// A fixed clock, so the MissingFileIsDatedToday case can expect 2026-12-10 as the new
// PreviousDate; the fraction added to the date does not change the day that is recorded.
const NowFunction kClock = [] { return EncodeDate(2026, 12, 10) + 0.5; };
const uint32_t kInfo = plat::MB_OK | plat::MB_ICONINFORMATION;
// The box expected when the file brings no news and the installed version is not older.
// BoxRecorder compares whole boxes, so this text must match what the code under test shows byte
// for byte.
const Box kNoUpgrade{"Prompt", "Can't fond any upgrade.", kInfo};

// Builds a news body with CRLF line ends. extraInfo lands inside [Info], before the product
// sections. Only the second product is named ABC, the product each test asks about. The first
// product's higher version 9.9 never leads to an update, because the cases that leave ABC's
// version alone show no prompt.
std::string NewsFile(const std::string& date, const std::string& version, const std::string& extraInfo = "") {
    return "[Info]\r\nUpdateDate=" + date + "\r\nNewsCount=0\r\nProduceCount=2\r\n" + extraInfo +
           "[Produce1]\r\nName=Vectavio\r\nVersion=9.9\r\n"
           "[Produce2]\r\nName=ABC\r\nVersion=" +
           version + "\r\nSize=2.1 MB\r\nDate=2026-11-30\r\n";
}

// One evaluation scenario: the fields up to Installed are inputs, and the rest are the expected
// return value, flags, stored date and boxes.
struct EvalCase {
    const char* Name;
    std::string File; // empty: no file at all
    std::string PreviousDate;
    bool HadNews; // HasNews left by an earlier check of the process
    std::string Installed;
    bool Result;
    bool HasNews;
    bool HasUpdate;
    std::string PreviousDateAfter;
    // The boxes expected during the call, in the order they were shown; empty means no box at all.
    std::vector<Box> Boxes;
};

std::ostream& operator<<(std::ostream& os, const EvalCase& c) {
    return os << c.Name;
}

// The expected prompt for ABC installed at 1.0 against 1.1. Its lines end in a bare \r, and the
// underline has 14 dashes because "ABC is Update!" is 14 characters long.
const std::string kPrompt = "ABC is Update!\r"
                            "--------------\r"
                            " Currently Version: 1.0\r"
                            "\r"
                            "* New Version: 1.1\r"
                            "* File Size: 2.1 MB\r"
                            "* Date: 2026-11-30\r";

class Evaluate : public ::testing::TestWithParam<EvalCase> {};

// Writes the file only when the case gives one, seeds TBaseParam with the earlier date and flag,
// then checks every output. BoxRecorder catches the boxes shown during the call.
TEST_P(Evaluate, SetsTheFlagsAndTellsTheUser) {
    const EvalCase& c = GetParam();
    somnex::test::TempFolder dir;
    std::string path = dir / "whatsnew.new";
    if (!c.File.empty()) WriteFile(path, c.File);
    TBaseParam b;
    b.PreviousDate = c.PreviousDate;
    b.HasNews = c.HadNews;
    BoxRecorder boxes;
    EXPECT_EQ(EvaluateNewsFile(path, b, "ABC", c.Installed, kClock), c.Result);
    EXPECT_EQ(b.HasNews, c.HasNews);
    EXPECT_EQ(b.HasUpdate, c.HasUpdate);
    EXPECT_EQ(b.PreviousDate, c.PreviousDateAfter);
    EXPECT_EQ(boxes.Boxes, c.Boxes);
}

// A file dated on or after PreviousDate is news: the date is stored and no box is shown. An older
// file falls back to comparing versions, which shows either the update prompt (Result true) or
// kNoUpgrade (Result false).
INSTANTIATE_TEST_SUITE_P(
    Cases, Evaluate,
    ::testing::Values(
        EvalCase{"SameDateCountsAsNews",
                 NewsFile("2026-11-01", "1.0"),
                 "2026-11-01",
                 false,
                 "1.0",
                 true,
                 true,
                 false,
                 "2026-11-01",
                 {}},
        EvalCase{"NewerDateIsNews",
                 NewsFile("2026-12-01", "1.0"),
                 "2026-11-01",
                 false,
                 "1.0",
                 true,
                 true,
                 false,
                 "2026-12-01",
                 {}},
        EvalCase{"OlderDateNoUpdate",
                 NewsFile("2026-10-01", "1.0"),
                 "2026-11-01",
                 false,
                 "1.0",
                 false,
                 false,
                 false,
                 "2026-11-01",
                 {kNoUpgrade}},
        EvalCase{"OlderDateWithUpdate",
                 NewsFile("2026-10-01", "1.1"),
                 "2026-11-01",
                 false,
                 "1.0",
                 true,
                 false,
                 true,
                 "2026-11-01",
                 {{"Prompt", kPrompt, kInfo}}},
        // Byte order, not numbers: 1.10 orders before 1.9.
        EvalCase{"VersionsCompareAsText",
                 NewsFile("2026-10-01", "1.10"),
                 "2026-11-01",
                 false,
                 "1.9",
                 false,
                 false,
                 false,
                 "2026-11-01",
                 {kNoUpgrade}},
        EvalCase{
            "MissingFileIsDatedToday", "", "2000-01-01", false, "1.0", true, true, false, "2026-12-10", {}},
        // Once news was found in this process, the flag stays and the file's date is taken.
        EvalCase{"NewsFlagStaysSet",
                 NewsFile("2026-10-01", "1.0"),
                 "2026-11-01",
                 true,
                 "1.0",
                 true,
                 true,
                 false,
                 "2026-10-01",
                 {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// UpdateWhatsNewURL=1 in [Info] turns UseNewURL on and takes the address from WhatsNewURL.
TEST(Evaluate, NewsTakesTheNewUrlPair) {
    somnex::test::TempFolder dir;
    std::string path = dir / "whatsnew.new";
    WriteFile(path,
              NewsFile("2026-12-01", "1.0", "UpdateWhatsNewURL=1\r\nWhatsNewURL=http://b.example/n.ini\r\n"));
    TBaseParam b;
    BoxRecorder boxes;
    EXPECT_TRUE(EvaluateNewsFile(path, b, "ABC", "1.0", kClock));
    EXPECT_TRUE(b.UseNewURL);
    EXPECT_EQ(b.WhatsNewURL, "http://b.example/n.ini");
}

// The underline is as long as the first line: "Pictavio Pro is Update!" has 23 characters, so it
// gets 23 dashes. The substr keeps the text up to and including the second \r.
TEST(Evaluate, PromptUnderlinesTheFirstLineByItsLength) {
    TProduct p;
    p.Version = "3";
    std::string text = UpdatePromptText("Pictavio Pro", "", p);
    EXPECT_EQ(text.substr(0, text.find('\r', text.find('\r') + 1) + 1),
              "Pictavio Pro is Update!\r-----------------------\r");
}

struct LineCase {
    std::string Body;
    std::string File;
};

// PrintToString escapes control characters and NULs, so a failing body is readable in the test
// name.
std::ostream& operator<<(std::ostream& os, const LineCase& c) {
    return os << ::testing::PrintToString(c.Body);
}

class ReLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReLines, EveryLineEndsInCrLf) {
    EXPECT_EQ(ReLine(GetParam().Body), GetParam().File);
}

// Each \n, \r or \r\n becomes one CRLF, and a last line without an end gets one. An empty body
// stays empty, "\r\r\n" counts as two breaks, and the embedded NUL survives, so the body is
// handled by length rather than as a C string.
INSTANTIATE_TEST_SUITE_P(Bodies, ReLines,
                         ::testing::Values(LineCase{"", ""}, LineCase{"a", "a\r\n"},
                                           LineCase{"a\r\n", "a\r\n"}, LineCase{"a\nb", "a\r\nb\r\n"},
                                           LineCase{"a\rb\r", "a\r\nb\r\n"},
                                           LineCase{"a\n\nb\n", "a\r\n\r\nb\r\n"},
                                           LineCase{"a\r\r\nb", "a\r\n\r\nb\r\n"}, LineCase{"\n", "\r\n"},
                                           LineCase{std::string("x\0y", 3), std::string("x\0y\r\n", 5)}));

// The body is re-lined while the old copy is replaced. The listing holding only the final name
// shows that no temporary file is left behind.
TEST(WriteNewsFile, ReplacesTheEarlierCopyAndLeavesNoTemporary) {
    somnex::test::TempFolder dir;
    std::string path = dir / "whatsnew.new";
    WriteFile(path, "old");
    WriteNewsFile(path, "[Info]\nNewsCount=1");
    EXPECT_EQ(ReadFile(path), "[Info]\r\nNewsCount=1\r\n");
    EXPECT_EQ(dir.Listing(), "whatsnew.new;");
}

// The parent folder does not exist yet, so the write has to create it.
TEST(WriteNewsFile, CreatesTheMissingDataFolder) {
    somnex::test::TempFolder dir;
    std::string path = dir / "brindlewood/whatsnew.new";
    WriteNewsFile(path, "x");
    EXPECT_EQ(ReadFile(path), "x\r\n");
}

// A directory at the target path makes the replace fail. The error message names the path, and the
// rethrow lets EXPECT_THROW see the exception after its text has been checked. Afterwards the
// directory is untouched and no other entry remains.
TEST(WriteNewsFile, AFailedReplaceRaisesAndLeavesNothingBehind) {
    somnex::test::TempFolder dir;
    std::string path = dir / "whatsnew.new";
    std::filesystem::create_directory(path); // a folder where the file should go
    EXPECT_THROW(
        {
            try {
                WriteNewsFile(path, "body");
            } catch (const somnex::EngineError& e) {
                EXPECT_EQ(std::string(e.what()), "Cannot write the news file '" + path + "'");
                throw;
            }
        },
        somnex::EngineError);
    EXPECT_EQ(dir.Listing(), "whatsnew.new;");
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

} // namespace
