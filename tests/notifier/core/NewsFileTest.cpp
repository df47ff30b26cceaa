// The news file: reading hand-written files with their defaults and damage, the update rule, and
// files written by the class reading back.
#include "notifier/core/NotifierDate.h"
#include "notifier/core/Unit_Whatsnew.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace {

using namespace heraldex;
using somnex::test::ReadFile;
using somnex::test::WriteFile;

// 10 December 2026, noon.
const NowFunction kClock = [] { return EncodeDate(2026, 12, 10) + 0.5; };

// Fixture that gives each test its own temporary folder; File writes hand-made text there and
// returns the path for a TWhatsNew to open.
class NewsFileTest : public ::testing::Test {
protected:
    // The counter is incremented before use, so the first call writes news1.new, the second
    // news2.new, and files made in one test never overwrite each other.
    std::string File(const std::string& text) {
        std::string path = folder / ("news" + std::to_string(++files) + ".new");
        WriteFile(path, text);
        return path;
    }

    somnex::test::TempFolder folder;
    // Files written so far by File; it starts at zero so names begin at 1.
    int files = 0;
};

TEST(NotifierDateTest, DaysCountFromTheLastDaysOf1899) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526.0);
    // Traced: 1899-12-30 and 31 give 2 days, January 31 and a 28-day February 59 more, so
    // 1900-03-01 is day 61.
    EXPECT_EQ(EncodeDate(1900, 3, 1), 61.0) << "1900 was no leap year";
    EXPECT_EQ(FormatDate(36526.99), "2000-01-01");
    EXPECT_EQ(FormatDate(EncodeDate(2024, 2, 29)), "2024-02-29");
    EXPECT_EQ(FormatDate(-0.5), "1899-12-30");
    EXPECT_EQ(FormatDate(-1.25), "1899-12-29");
    // With the injected clock the noon fraction of kClock is dropped and only the calendar day is
    // printed.
    EXPECT_EQ(TodayText(kClock), "2026-12-10");

    // The system clock gives the local calendar day (taken on both sides of a possible midnight).
    auto localDay = [] {
        // Formats the local time in the same yyyy-mm-dd form, independently of the code under
        // test.
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        char text[16];
        std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
        return std::string(text);
    };
    // The order matters: TodayText is sampled between two reference readings, so a midnight
    // crossing during the test still matches one of them.
    std::string before = localDay(), today = TodayText(), after = localDay();
    EXPECT_TRUE(today == before || today == after) << today;
}

// A missing file is no error: counts read as zero, the update date falls back to the clock's day,
// and GetProduce on a product that is not there still fills in the License and Category defaults.
TEST_F(NewsFileTest, MissingFileReadsAsEmptyAndStaysMissing) {
    std::string path = folder / "none.new";
    TWhatsNew news(path, kClock);
    EXPECT_EQ(news.UpdateDate, "2026-12-10");
    EXPECT_EQ(news.NewsCount, 0);
    EXPECT_EQ(news.ProduceCount, 0);
    EXPECT_FALSE(news.UpdateWhatsNewURL);
    EXPECT_EQ(news.WhatsNewURL, "");
    EXPECT_TRUE(news.ProduceNames.empty());
    EXPECT_EQ(news.FindProduce("Pictavio"), -1);
    // With no products even the empty name finds nothing, unlike the file below where an unnamed
    // product matches it.
    EXPECT_EQ(news.FindProduce(""), -1);
    EXPECT_FALSE(news.IsProduceUpdate("Pictavio", ""));
    TProduct p;
    news.GetProduce(1, p);
    EXPECT_EQ(p.License, "Shareware");
    EXPECT_EQ(p.Category, "Product");
    EXPECT_EQ(p.Name + p.Version + p.WhatsNew + p.Description, "");
    EXPECT_EQ(folder.Listing(), "") << "reading creates no file";
}

// The lower-case key "updatewhatsnewurl" is still read, so key names match without regard to case;
// Produce3 has no Name and so contributes an empty name to the list.
TEST_F(NewsFileTest, ReadsInfoNewsAndProducts) {
    // "V2hhdCdzIG5ldw0KLSBmYXN0ZXI=" is "What's new\r\n- faster"; "QSBkZXNjcmlwdGlvbg==" is "A description".
    TWhatsNew news(
        File("[Info]\r\nUpdateDate=2026-11-30\r\nNewsCount=2\r\nProduceCount=4\r\n"
             "updatewhatsnewurl=1\r\nWhatsNewURL=http://news.example.net/w2.new\r\n"
             "[News]\r\nDate1=2026-11-30\r\nNews1=Pictavio 3.1 is out\r\nURL1=http://example.net/p\r\n"
             "Date2=2026-10-01\r\nNews2=Autumn sale\r\n"
             "[Produce1]\r\nName=Pictavio\r\nVersion=3.1\r\nSize=4.2 MB\r\nDate=2026-11-30\r\n"
             "License=\r\nDownloadURL=http://example.net/p.exe\r\nScreenshotURL=http://example.net/p.png\r\n"
             "WhatsNew=V2hhdCdzIG5ldw0KLSBmYXN0ZXI=\r\nWhatsNew_Count=28\r\n"
             "Description=QSBkZXNjcmlwdGlvbg==\r\n"
             "[Produce2]\r\nName=PICTAVIO\r\nVersion=9.9\r\nLicense=Freeware\r\nCategory=Tool\r\n"
             "[Produce3]\r\nVersion=1.0\r\n"
             "[Produce4]\r\nName=Vectavio\r\nVersion=2.0\r\n"),
        kClock);
    EXPECT_EQ(news.UpdateDate, "2026-11-30");
    EXPECT_EQ(news.NewsCount, 2);
    EXPECT_TRUE(news.UpdateWhatsNewURL);
    EXPECT_EQ(news.WhatsNewURL, "http://news.example.net/w2.new");
    EXPECT_EQ(news.ProduceNames, (std::vector<std::string>{"Pictavio", "PICTAVIO", "", "Vectavio"}));
    // Prefilled with a stale entry to show that GetProduceNameList replaces the vector's contents
    // rather than appending.
    std::vector<std::string> again{"stale"};
    news.GetProduceNameList(again);
    EXPECT_EQ(again, news.ProduceNames);

    TNews item;
    news.GetNews(1, item);
    EXPECT_EQ(item.Date + "|" + item.News + "|" + item.URL,
              "2026-11-30|Pictavio 3.1 is out|http://example.net/p");
    news.GetNews(2, item);
    EXPECT_EQ(item.URL, "") << "an absent link reads as empty";

    // FindProduce returns a zero-based position and compares names without case, while GetNews and
    // GetProduce take one-based numbers.
    EXPECT_EQ(news.FindProduce("pictavio"), 0) << "the first of two spellings";
    EXPECT_EQ(news.FindProduce("VECTAVIO"), 3);
    EXPECT_EQ(news.FindProduce(""), 2);
    // A prefix of a name is no match; the whole name must be equal.
    EXPECT_EQ(news.FindProduce("Pictavi"), -1);

    TProduct p;
    news.GetProduce(1, p);
    EXPECT_EQ(p.Name, "Pictavio");
    EXPECT_EQ(p.Size, "4.2 MB");
    EXPECT_EQ(p.Date, "2026-11-30");
    EXPECT_EQ(p.License, "") << "present but empty stays empty";
    EXPECT_EQ(p.Category, "Product");
    EXPECT_EQ(p.DownloadURL, "http://example.net/p.exe");
    EXPECT_EQ(p.ScreenshotURL, "http://example.net/p.png");
    // WhatsNew has a WhatsNew_Count line, so its encoded value is decoded into the text, line
    // breaks included.
    EXPECT_EQ(p.WhatsNew, "What's new\r\n- faster");
    EXPECT_EQ(p.Description, "A description") << "without its count the key is read as a plain value";
    news.GetProduce(2, p);
    EXPECT_EQ(p.License + "/" + p.Category, "Freeware/Tool");

    // The first "Pictavio" decides, not the newer entry under the other spelling.
    EXPECT_FALSE(news.IsProduceUpdate("Pictavio", "3.1"));
    // The file's 3.1 counts as an update only for an installed version that orders before it, so
    // 3.0 qualifies and 3.1 itself does not.
    EXPECT_TRUE(news.IsProduceUpdate("Pictavio", "3.0"));
}

// One row: the installed version, the version written in the file, and whether IsProduceUpdate
// should report an update.
struct VersionCase {
    const char* installed;
    const char* file;
    bool update;
};

class ProduceUpdateTest : public NewsFileTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(ProduceUpdateTest, InstalledVersionOrdersBeforeTheFilesByBytes) {
    const VersionCase& c = GetParam();
    // Each case writes a one-product file whose Version is the case's file text.
    TWhatsNew news(File(std::string("[Info]\r\nProduceCount=1\r\n[Produce1]\r\nName=Pictavio\r\nVersion=") +
                        c.file + "\r\n"),
                   kClock);
    EXPECT_EQ(news.IsProduceUpdate("Pictavio", c.installed), c.update)
        << "installed '" << c.installed << "', file '" << c.file << "'";
    // A product absent from the file is never an update, whatever the installed version.
    EXPECT_FALSE(news.IsProduceUpdate("Vectavio", ""));
}

// Traced: "1.9" against "1.10" compares '9' with '1' at the third byte, so 1.9 orders after and
// there is no update; "10.0" against "9.0" compares '1' with '9', so it is one; an empty or
// shorter prefix, as "" before "1.0" or "2.0" before "2.0.1", orders first.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProduceUpdateTest,
    ::testing::Values(VersionCase{"1.0", "1.0", false}, VersionCase{"1.0", "1.0a", true},
                      VersionCase{"10.0", "9.0", true}, VersionCase{"1.9", "1.10", false},
                      VersionCase{"2.0", "2.0.1", true}, VersionCase{"2.0.1", "2.0", false},
                      VersionCase{"", "1.0", true}, VersionCase{"1.0", "", false}, VersionCase{"", "", false},
                      // Bytes are unsigned: a high byte orders after every ASCII one.
                      VersionCase{"1.a", "1.\xE9", true}, VersionCase{"1.\xE9", "1.a", false}),
    [](const auto& info) {
        // Builds a readable test name: letters and digits are kept, a dot becomes 'p', anything
        // else 'x', and an empty version becomes "none"; the case index in front keeps names
        // unique, e.g. case 1 is "1_1p0_to_1p0a".
        auto clean = [](std::string_view t) {
            std::string out;
            for (unsigned char ch : t) out += std::isalnum(ch) ? char(ch) : ch == '.' ? 'p' : 'x';
            return out.empty() ? std::string("none") : out;
        };
        return std::to_string(info.index) + "_" + clean(info.param.installed) + "_to_" +
               clean(info.param.file);
    });

// Counts larger than the sections present yield empty entries: the prefilled news item is
// overwritten with empty strings, and the missing product gets the reader's defaults. Lines here
// end in a bare newline, which the reader also accepts.
TEST_F(NewsFileTest, CountsBeyondTheEntriesGiveEmptyEntries) {
    TWhatsNew news(File("[Info]\nNewsCount=3\nProduceCount=2\n[News]\nNews1=Only one\n[Produce1]\nName=A\n"),
                   kClock);
    EXPECT_EQ(news.NewsCount, 3);
    TNews item{"x", "y", "z"};
    news.GetNews(3, item);
    EXPECT_EQ(item.Date + item.News + item.URL, "");
    EXPECT_EQ(news.ProduceNames, (std::vector<std::string>{"A", ""}));
    TProduct p;
    news.GetProduce(2, p);
    EXPECT_EQ(p.License + "/" + p.Category, "Shareware/Product");
}

// Traced through the table: words, empty text, fractions and negatives read as 0, a hexadecimal
// "0x0A" reads as 10, and the largest int is capped at kMaxNewsFileEntries; the product name list
// is sized to the resulting count.
TEST_F(NewsFileTest, CountsThatAreNoIntegersReadAsZeroAndHugeOnesAreBounded) {
    struct Case {
        const char* text;
        int32_t count;
    };
    const Case cases[] = {
        {"three", 0}, {"", 0}, {"2.5", 0}, {"-4", 0}, {"0x0A", 10}, {"2147483647", kMaxNewsFileEntries},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TWhatsNew news(File(std::string("[Info]\nNewsCount=") + c.text + "\nProduceCount=" + c.text + "\n"),
                       kClock);
        EXPECT_EQ(news.NewsCount, c.count);
        EXPECT_EQ(news.ProduceCount, c.count);
        EXPECT_EQ(news.ProduceNames.size(), size_t(c.count));
    }
}

// Damaged encoded texts must decode without throwing; the cases show the count limiting how much
// of the text is used (4 gives only "ABC"), and a count that is no number or has no text giving an
// empty result.
TEST_F(NewsFileTest, DamagedLongTextsDecodeWithoutError) {
    struct Case {
        const char* what;
        const char* lines;
        const char* text;
        bool exact; // else text holds the bytes before the damage
    };
    // "QUJD" is "ABC".
    const Case cases[] = {
        {"stray character at the end", "WhatsNew=QUJD*\nWhatsNew_Count=5\n", "ABC", false},
        {"length not a multiple of four", "WhatsNew=QUJDRA\nWhatsNew_Count=6\n", "ABCD", true},
        {"count shorter than the text", "WhatsNew=QUJDREVG\nWhatsNew_Count=4\n", "ABC", true},
        {"count that is no number", "WhatsNew=QUJD\nWhatsNew_Count=many\n", "", true},
        {"count without text", "WhatsNew_Count=40\n", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TWhatsNew news(File(std::string("[Info]\nProduceCount=1\n[Produce1]\nName=P\n") + c.lines), kClock);
        TProduct p;
        ASSERT_NO_THROW(news.GetProduce(1, p));
        // For inexact cases only the leading bytes are compared, since what follows the damage is
        // unspecified.
        EXPECT_EQ(c.exact ? p.WhatsNew : p.WhatsNew.substr(0, std::string_view(c.text).size()), c.text);
        if (!c.exact) {
            EXPECT_GT(p.WhatsNew.size(), std::string_view(c.text).size()) << "damaged bytes, not none";
        }
        // The update check reads the same product and must not throw on its damaged text either.
        EXPECT_NO_THROW(news.IsProduceUpdate("P", "1"));
    }
}

// The writer's output is read back by a fresh reader; the inner block ends the maker before the
// file is read.
TEST_F(NewsFileTest, WrittenFileReadsBack) {
    std::string path = folder / "made.new";
    {
        TWhatsNew maker(path, kClock);
        maker.NewsCount = 2;
        maker.ProduceCount = 2;
        maker.UpdateWhatsNewURL = true;
        maker.WhatsNewURL = "http://news.example.net/next.new";
        maker.SaveInformation();
        maker.SaveNews(1, TNews{"2026-12-01", "Winter release", "http://example.net/w"});
        maker.SaveNews(2, TNews{"2026-12-09", "Second item", ""});
        // Fields in declaration order: Name, Version, Size, Date, License, Category, DownloadURL,
        // ScreenshotURL, WhatsNew, Description. The long texts hold '=' and CRLF, which must
        // survive the file's key=value lines.
        maker.SaveProduce(1, TProduct{"Pictavio", "3.2", "5 MB", "2026-12-01", "", "Tool",
                                      "http://example.net/d", "http://example.net/s",
                                      "{\\rtf1 line one\\par\r\nline=two}", "x = y\r\n"});
        maker.SaveProduce(2, TProduct{"Vectavio", "2.0", "", "", "Freeware", "Product", "", "", "", ""});
    }
    std::string text = ReadFile(path);
    // UpdateDate comes from kClock's day, not from the maker's field, and the key is written with
    // its canonical spelling.
    EXPECT_NE(
        text.find(
            "[Info]\r\nUpdateDate=2026-12-10\r\nNewsCount=2\r\nProduceCount=2\r\nUpdateWhatsNewURL=1\r\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("WhatsNew_Count="), std::string::npos);
    EXPECT_NE(text.find("License=\r\n"), std::string::npos) << "written unchanged, no default put in";

    TWhatsNew news(path, kClock);
    EXPECT_EQ(news.WhatsNewURL, "http://news.example.net/next.new");
    EXPECT_TRUE(news.UpdateWhatsNewURL);
    EXPECT_EQ(news.ProduceNames, (std::vector<std::string>{"Pictavio", "Vectavio"}));
    TNews item;
    news.GetNews(1, item);
    EXPECT_EQ(item.Date + "|" + item.News + "|" + item.URL, "2026-12-01|Winter release|http://example.net/w");
    TProduct p;
    news.GetProduce(1, p);
    EXPECT_EQ(p.Name + "|" + p.Version + "|" + p.Size + "|" + p.Date + "|" + p.License + "|" + p.Category +
                  "|" + p.DownloadURL + "|" + p.ScreenshotURL,
              "Pictavio|3.2|5 MB|2026-12-01||Tool|http://example.net/d|http://example.net/s");
    EXPECT_EQ(p.WhatsNew, "{\\rtf1 line one\\par\r\nline=two}");
    EXPECT_EQ(p.Description, "x = y\r\n");
    // Found without regard to case, and "1.5" orders before the written "2.0".
    EXPECT_TRUE(news.IsProduceUpdate("vectavio", "1.5"));
    EXPECT_EQ(folder.Listing(), "made.new;") << "no temporary files left behind";
}

// SaveInformation writes the clock's day rather than the UpdateDate loaded from the file.
TEST_F(NewsFileTest, SavingInformationStampsTodayNotTheLoadedDate) {
    std::string path = File("[Info]\r\nUpdateDate=2020-01-01\r\nNewsCount=1\r\n");
    {
        TWhatsNew news(path, kClock);
        EXPECT_EQ(news.UpdateDate, "2020-01-01");
        news.SaveInformation();
    }
    // This reader's clock differs, so the date it shows must come from the file; NewsCount shows
    // that the loaded count was written back unchanged.
    TWhatsNew again(path, [] { return EncodeDate(2030, 1, 1); });
    EXPECT_EQ(again.UpdateDate, "2026-12-10");
    EXPECT_EQ(again.NewsCount, 1);
}

} // namespace
