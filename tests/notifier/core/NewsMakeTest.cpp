// News files made from a publisher's description: what the reader and the evaluator make of them,
// and the descriptions that are refused with nothing written.
#include "brindlewood/EngineError.h"
#include "notifier/check/EvaluateNewsFile.h"
#include "notifier/core/NewsBodyCheck.h"
#include "notifier/core/NotifierDate.h"
#include "notifier/core/Unit_Whatsnew.h"
#include "notifier/newsmake/NewsFileMake.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace heraldex;
using somnex::test::ReadFile;
using somnex::test::WriteFile;

// The same fixed noon clock as the reader tests.
const NowFunction kClock = [] { return EncodeDate(2026, 12, 10) + 0.5; };

// End to end: the JSON description is parsed with its folder for relative file names, written by
// MakeNewsFile, accepted by WhyNotANewsFile, then read by TWhatsNew and checked by
// EvaluateNewsFile.
TEST(NewsMake, ADescriptionReadsBackThroughTheNewsFileAndTheEvaluator) {
    somnex::test::TempFolder dir;
    // Long texts over the reader's 2047-character line, with line breaks and bytes outside ASCII.
    const std::string notes = "Faster builds.\r\nCaf\xC3\xA9 \xC2\xA9\n" + std::string(3000, 'x');
    WriteFile(dir / "notes.rtf", "{\\rtf1\\ansi Hello}");
    // whatsNew is given inline with JSON escapes that must become the same bytes as notes; the
    // description comes from notes.rtf in the description's folder.
    const std::string json = R"({
      "date": "2026-12-01", "newsUrl": "http://www.example.com/new/whatsnew.new",
      "news": [{"date": "2026-12-01", "text": "Pictavio 2.1 is out", "url": "http://www.example.com/n"},
               {"text": "No link, no date"}],
      "products": [
        {"name": "Pictavio", "version": "2.1", "size": "3 MB", "date": "2026-11-30", "category": "Program",
         "download": "http://www.example.com/p.tgz", "whatsNew": ")" +
                             std::string("Faster builds.\\r\\nCaf\\u00e9 \\u00a9\\n") +
                             std::string(3000, 'x') +
                             R"(", "descriptionFile": "notes.rtf"},
        {"name": "Vectavio", "version": "1.5", "license": "Freeware"}]})";
    TNewsDescription d = ReadNewsDescription(json, dir.Dir());
    MakeNewsFile(d, dir / "whatsnew.new");
    EXPECT_EQ(dir.Listing(), "notes.rtf;whatsnew.new;") << "no temporary is left";
    EXPECT_EQ(WhyNotANewsFile(ReadFile(dir / "whatsnew.new")), "");

    TWhatsNew w(dir / "whatsnew.new", kClock);
    EXPECT_EQ(w.UpdateDate, "2026-12-01");
    EXPECT_TRUE(w.UpdateWhatsNewURL);
    EXPECT_EQ(w.WhatsNewURL, "http://www.example.com/new/whatsnew.new");
    ASSERT_EQ(w.NewsCount, 2);
    TNews n;
    w.GetNews(1, n);
    EXPECT_EQ(n.Date + "|" + n.News + "|" + n.URL, "2026-12-01|Pictavio 2.1 is out|http://www.example.com/n");
    w.GetNews(2, n);
    // A news item without date or link reads back with both empty.
    EXPECT_EQ(n.Date + "|" + n.News + "|" + n.URL, "|No link, no date|");
    ASSERT_EQ(w.ProduceNames, (std::vector<std::string>{"Pictavio", "Vectavio"}));
    TProduct p;
    w.GetProduce(1, p);
    EXPECT_EQ(p.Version, "2.1");
    // Vectavio also has no category, so it gets the reader's Category default below.
    EXPECT_EQ(p.License, "Shareware") << "the reader's default, written out";
    EXPECT_EQ(p.Category, "Program");
    EXPECT_EQ(p.WhatsNew, notes);
    EXPECT_EQ(p.Description, "{\\rtf1\\ansi Hello}");
    w.GetProduce(2, p);
    EXPECT_EQ(p.License, "Freeware");
    EXPECT_EQ(p.Category, "Product");

    // Replaces the message box with one that answers IDOK, so the evaluator runs without a dialog;
    // it is reset at the end so later tests get the default handler back.
    plat::SetMessageBoxHandler([](const std::string&, const std::string&, uint32_t) { return plat::IDOK; });
    TBaseParam b;
    // The lower-case name still finds Pictavio, and the installed 2.0 orders before the file's
    // 2.1.
    EXPECT_TRUE(EvaluateNewsFile(dir / "whatsnew.new", b, "pictavio", "2.0", kClock));
    EXPECT_TRUE(b.HasUpdate);
    EXPECT_TRUE(b.UseNewURL);
    EXPECT_EQ(b.PreviousDate, "2026-12-01");
    plat::SetMessageBoxHandler({});
}

// With no date in the description the file is dated by the real clock, so the expectation uses
// TodayText() rather than kClock.
TEST(NewsMake, ADescriptionWithoutADateIsDatedToday) {
    somnex::test::TempFolder dir;
    MakeNewsFile(ReadNewsDescription("{}", dir.Dir()), dir / "whatsnew.new");
    EXPECT_EQ(TWhatsNew(dir / "whatsnew.new", kClock).UpdateDate, TodayText());
}

// One refused description: a name for the test, the JSON input, and the leading text the error
// must have.
struct BadCase {
    const char* Name;
    std::string Json;
    std::string Error;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const BadCase& c) {
    return os << c.Name;
}

class BadDescription : public ::testing::TestWithParam<BadCase> {};

// A file with known content is written first so the test can show a refusal leaves the target
// unchanged and no temporary file behind.
TEST_P(BadDescription, IsRefusedWithItsPlaceAndNothingIsWritten) {
    somnex::test::TempFolder dir;
    WriteFile(dir / "whatsnew.new", "earlier");
    try {
        // Any exception other than EngineError escapes and fails the test.
        MakeNewsFile(ReadNewsDescription(GetParam().Json, dir.Dir()), dir / "whatsnew.new");
        ADD_FAILURE() << "accepted";
    } catch (const somnex::EngineError& e) {
        // The JSON parser's own words follow "not JSON: ", and a file's name follows the folder.
        std::string error = e.what();
        const std::string folder = dir.Dir();
        // The temp folder path varies per run, so its first occurrence is cut from the message
        // before comparing.
        if (error.find(folder) != std::string::npos) error.erase(error.find(folder), folder.size());
        // Only a prefix is compared, so the JSON parser's own text after "not JSON: " does not
        // matter.
        EXPECT_EQ(error.substr(0, GetParam().Error.size()), GetParam().Error) << error;
    }
    EXPECT_EQ(ReadFile(dir / "whatsnew.new"), "earlier");
    EXPECT_EQ(dir.Listing(), "whatsnew.new;");
}

// Product and news items are numbered from 1 in the messages; SameNameTwice shows names are
// compared without case.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadDescription,
    ::testing::Values(
        BadCase{"NotJson", "{\"date\": ", "not JSON: "},
        BadCase{"NotAnObject", "[1, 2]", "the description must be a JSON object"},
        BadCase{"Typo", R"({"products": [{"name": "A", "verison": "2"}]})",
                "product 1: unknown key 'verison'"},
        BadCase{"NotText", R"({"products": [{"name": "A", "version": 2.1}]})",
                "product 1: 'version' must be text"},
        BadCase{"TwoLines", R"({"news": [{"text": "one\ntwo"}]})", "news item 1: 'text' must be one line"},
        BadCase{"NoHeadline", R"({"news": [{"url": "http://x/"}]})", "news item 1: 'text' is missing"},
        BadCase{"BadDate", R"({"date": "1.12.2026"})",
                "the description: 'date' must be a yyyy-mm-dd date, not '1.12.2026'"},
        BadCase{"NoName", R"({"products": [{"version": "1"}]})", "product 1: 'name' is missing"},
        BadCase{"SameNameTwice", R"({"products": [{"name": "Pictavio"}, {"name": "PICTAVIO"}]})",
                "product 2: the name 'PICTAVIO' is taken by an earlier product"},
        BadCase{"MissingTextFile", R"({"products": [{"name": "A", "whatsNewFile": "gone.txt"}]})",
                "product 1: cannot read 'gone.txt'"},
        BadCase{"TextAndFile", R"({"products": [{"name": "A", "whatsNew": "x", "whatsNewFile": "x.txt"}]})",
                "product 1: give 'whatsNew' or 'whatsNewFile', not both"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
