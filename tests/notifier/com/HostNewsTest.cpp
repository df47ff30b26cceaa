// somnex news through the real binary, as a person runs it without a display, against a
// loopback server.
#include "tests/notifier/check/TinyHttpServer.h"
#include "tests/support/HostRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>

namespace {

using heraldex::test::Answer;
using heraldex::test::CannedAnswer;
using heraldex::test::TinyHttpServer;

using hosttest::HostRun;

// Runs the real host binary with the temporary folder as its registry home and working folder, so
// every test starts unregistered and with no local news copy.
class HostNews : public ::testing::Test {
protected:
    // args is shell text; the registry and the data folder are the test's own.
    HostRun Host(const std::string& args, const std::string& env = "") {
        // XDG_DATA_HOME puts the data folder under the temporary folder, and the headless UI
        // prints boxes and windows instead of drawing them; env is appended as shell text, e.g.
        // "SOMNEX_ANSWER=cancel".
        return hosttest::RunHost(SOMNEX_HOST_PATH, dir.Dir(), args,
                                 "XDG_DATA_HOME='" + (dir / "data") + "' SOMNEX_UI=headless " + env);
    }
    // Substring test used on captured stdout and stderr, where the exact surrounding text is not
    // checked.
    bool Has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    somnex::test::TempFolder dir;
};

// The news file the server hands out: one news item and two products, with CR LF line ends. The
// first product is at 2.1, which is newer than the 2.0 the check tests report.
const std::string kNewsBody = "[Info]\r\nUpdateDate=2026-12-01\r\nNewsCount=1\r\nProduceCount=2\r\n"
                              "[News]\r\nDate1=2026-12-01\r\nNews1=Pictavio 2.1 is out\r\n"
                              "URL1=http://example.invalid/news\r\n"
                              "[Produce1]\r\nName=Pictavio\r\nVersion=2.1\r\nSize=3 MB\r\n"
                              "[Produce2]\r\nName=Vectavio\r\nVersion=1.5\r\nLicense=Freeware\r\n";

// Unregistered, `news due` fails with status 1 and points to the register command. After
// registering, the class, its ProgID and its interface are listed, and unregistering removes them
// again.
TEST_F(HostNews, RegisterMakesTheClassVisibleToHosts) {
    HostRun before = Host("news due Pictavio");
    EXPECT_EQ(before.status, 1);
    EXPECT_TRUE(Has(before.err, "somnex news register")) << before.err;

    HostRun reg = Host("news register");
    ASSERT_EQ(reg.status, 0) << reg.err;
    EXPECT_TRUE(Has(reg.out, "registered ")) << reg.out;
    HostRun classes = Host("classes");
    EXPECT_TRUE(Has(classes.out, "Heraldex.WhatNewCOM")) << classes.out;
    EXPECT_TRUE(Has(classes.out, "{4A9E1B36-6B12-11D7-8A3C-5E21D7F04B96}  Heraldex Control")) << classes.out;
    HostRun create = Host("create Heraldex.WhatNewCOM");
    EXPECT_TRUE(Has(create.out, "IWhatNewCOM        {4A9E1B37-6B12-11D7-8A3C-5E21D7F04B96}")) << create.out;

    HostRun unreg = Host("news unregister");
    ASSERT_EQ(unreg.status, 0) << unreg.err;
    EXPECT_FALSE(Has(Host("classes").out, "Heraldex.WhatNewCOM"));
}

// check and show run as two processes: check stores the fetched file as the local copy, and show
// reads only that copy.
TEST_F(HostNews, CheckThenShowPrintsTheNewsWindow) {
    ASSERT_EQ(Host("news register").status, 0);
    TinyHttpServer server({Answer(200, kNewsBody)});
    HostRun check = Host("news check Pictavio 2.0 '" + server.Url("/whatsnew.ini") + "'");
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_TRUE(Has(check.out, "the check found news or an update")) << check.out;
    // The newer version is told in its box, whose CR line ends are printed as line breaks.
    EXPECT_TRUE(Has(check.err,
                    "[Prompt] Pictavio is Update!\n-------------------\n Currently Version: 2.0\n\n"
                    "* New Version: 2.1\n"))
        << check.err;

    // A new process: the news window reads the local copy the check left.
    HostRun show = Host("news show Pictavio");
    // The first product has no License key in kNewsBody yet shows Shareware, while the second
    // shows its own Freeware; both show Category Product.
    EXPECT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(show.out, "What's New  Update Date: 2026-12-01 \n"
                        "News\n"
                        "  2026-12-01 Pictavio 2.1 is out  <http://example.invalid/news>\n"
                        "Pictavio\n"
                        "  Version: 2.1\n"
                        "  File Size: 3 MB\n"
                        "  License: Shareware\n"
                        "  Category: Product\n"
                        "Other Products\n"
                        "  Vectavio\n"
                        "    Version: 1.5\n"
                        "    License: Freeware\n"
                        "    Category: Product\n");
}

// In a single process the product with the newer version is shown as selected with "[x]".
TEST_F(HostNews, CheckAndShowInOneProcessSelectsTheUpdate) {
    ASSERT_EQ(Host("news register").status, 0);
    TinyHttpServer server({Answer(200, kNewsBody)});
    HostRun r = Host("news check-show Pictavio 2.0 '" + server.Url("/whatsnew.ini") + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "[x] Pictavio\n")) << r.out;
}

// What `news check` makes of each server: its exit status (0 news or an update, 1 nothing new,
// 2 the check failed), what it says, and a local copy that only a news file replaces.
struct CheckCase {
    const char* Name;
    std::vector<CannedAnswer> Answers; // none: the URL below as it is
    std::string Url;                   // path on the server, or a whole URL
    int Status;
    std::string Says; // on stdout for 0 and 1, on stderr for 2
};

// Names the case in gtest output instead of printing its answers and URL.
std::ostream& operator<<(std::ostream& os, const CheckCase& c) {
    return os << c.Name;
}

// Adds parameters to the HostNews fixture, so each case gets its own Host runner and temporary
// folder.
class HostNewsCheck : public HostNews, public ::testing::WithParamInterface<CheckCase> {};

// An old local copy that every case writes first; the failing cases must leave it byte for byte.
const std::string kOldCopy = "[Info]\r\nUpdateDate=1999-01-01\r\n";

TEST_P(HostNewsCheck, ExitsWithItsOutcome) {
    const CheckCase& c = GetParam();
    ASSERT_EQ(Host("news register").status, 0);
    // The local copy lives under the data folder that Host sets through XDG_DATA_HOME, in the same
    // place a successful check writes it.
    std::filesystem::create_directories(dir / "data/brindlewood");
    const std::string copy = dir / "data/brindlewood/whatsnew.new";
    { std::ofstream(copy, std::ios::binary) << kOldCopy; }
    // A server is started only for cases with answers and is then reached at c.Url as a path;
    // otherwise c.Url is used whole, as for the closed port or the https and ftp URLs.
    std::unique_ptr<TinyHttpServer> server;
    std::string url = c.Url;
    if (!c.Answers.empty()) {
        server = std::make_unique<TinyHttpServer>(c.Answers);
        url = server->Url(c.Url);
    }
    // With 2.1 reported as installed, no product in these answers is newer, so the News case gets
    // 0 from its news rather than from an update.
    HostRun r = Host("news check Pictavio 2.1 '" + url + "'");
    EXPECT_EQ(r.status, c.Status) << r.out << r.err;
    // A failed check prints its reason on stderr, nothing on stdout, and keeps the old copy.
    if (c.Status == 2) {
        EXPECT_TRUE(Has(r.err, "somnex: the check failed: " + c.Says + "\n")) << r.err;
        EXPECT_EQ(r.out, "");
        std::ifstream in(copy, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kOldCopy) << "the local copy is kept";
    } else {
        EXPECT_EQ(r.out, c.Says + "\n") << r.err;
    }
}

// A port that was bound and released again, so a connection to it is refused and the check reports
// a connection failure.
std::string Closed() {
    return "http://127.0.0.1:" + std::to_string(TinyHttpServer::ClosedPort()) + "/whatsnew.ini";
}

// Sends bytes as given, without Answer's status line and Content-Length, for broken answers; reset
// sets SO_LINGER to zero so the close ends in a reset.
CannedAnswer Raw(std::string bytes, bool reset = false) {
    return CannedAnswer(std::move(bytes), false, reset);
}

// Reset announces 500 bytes, sends six and resets; CutBody announces 5000 and closes early;
// OverTheCap has no length and more than 5 MiB of padding (5u << 20 is 5,242,880 bytes). Redirects
// are refused for every scheme except http, https included, while an https URL given directly gets
// its own message.
INSTANTIATE_TEST_SUITE_P(
    Servers, HostNewsCheck,
    ::testing::Values(
        CheckCase{"News", {Answer(200, kNewsBody)}, "/whatsnew.ini", 0, "the check found news or an update"},
        CheckCase{"NothingNew",
                  {Answer(200, "[Info]\r\nUpdateDate=1999-12-31\r\nProduceCount=1\r\n"
                               "[Produce1]\r\nName=Pictavio\r\nVersion=2.1\r\n")},
                  "/whatsnew.ini",
                  1,
                  "the check found nothing new"},
        CheckCase{"Down", {}, Closed(), 2, "Connection Failed"},
        CheckCase{
            "NotFound", {Answer(404, "<h1>Not found</h1>")}, "/", 2, "The server answered with status 404"},
        CheckCase{"LoginPage",
                  {Answer(200, "<html><body><form>Password:</form></body></html>")},
                  "/",
                  2,
                  "The answer is not a news file: line 1 is not INI text"},
        CheckCase{
            "EmptyBody", {Answer(200, "")}, "/", 2, "The answer is not a news file: the answer is empty"},
        CheckCase{"RandomBytes",
                  {Answer(200, std::string("\x7f\x45\x4c\x46\x02\x01\x01\0\0\0", 10))},
                  "/",
                  2,
                  "The answer is not a news file: the answer holds binary data"},
        CheckCase{"Reset",
                  {Raw("HTTP/1.0 200 OK\r\nContent-Length: 500\r\n\r\n[Info]", true)},
                  "/",
                  2,
                  "The connection was reset during the transfer"},
        CheckCase{"BadStatusLine",
                  {Raw("HELLO THERE\r\n\r\n" + kNewsBody)},
                  "/",
                  2,
                  "The server's answer is not valid HTTP"},
        CheckCase{"CutBody",
                  {Raw("HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\n" + kNewsBody)},
                  "/",
                  2,
                  "The server's answer ended before its announced length"},
        CheckCase{"OverTheCap",
                  {Raw("HTTP/1.0 200 OK\r\n\r\n" + kNewsBody + std::string(5u << 20, ';'))},
                  "/",
                  2,
                  "The server's answer is too large"},
        CheckCase{"Chunked",
                  {Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8\r\n[Info]\r\n\r\n0\r\n\r\n")},
                  "/",
                  2,
                  "The server sent its answer in chunks, which HTTP/1.0 does not allow"},
        CheckCase{"ConflictingLengths",
                  {Raw("HTTP/1.0 200 OK\r\nContent-Length: 8\r\nContent-Length: 9\r\n\r\n[Info]\r\n")},
                  "/",
                  2,
                  "The server's answer gives two different lengths"},
        CheckCase{"RedirectToFile",
                  {Answer(302, "", "Location: file:///etc/hostname\r\n")},
                  "/",
                  2,
                  "Redirected to 'file:///etc/hostname', which is not an http URL"},
        CheckCase{"RedirectToFtp",
                  {Answer(301, "", "Location: ftp://127.0.0.1/whatsnew.ini\r\n")},
                  "/",
                  2,
                  "Redirected to 'ftp://127.0.0.1/whatsnew.ini', which is not an http URL"},
        CheckCase{"RedirectToHttps",
                  {Answer(302, "", "Location: https://127.0.0.1/whatsnew.ini\r\n")},
                  "/",
                  2,
                  "Redirected to 'https://127.0.0.1/whatsnew.ini', which is not an http URL"},
        CheckCase{"HttpsUrl", {}, "https://127.0.0.1/whatsnew.ini", 2, "HTTP Secure Socket is not supported"},
        CheckCase{
            "FtpUrl", {}, "ftp://127.0.0.1/whatsnew.ini", 2, "Only http URLs can be fetched, not 'ftp'"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Builds a news file from a JSON description with `news make`, serves what make wrote, and expects
// check and show to read it like the hand-written file.
TEST_F(HostNews, AMadeNewsFileServesAsTheCheckersNews) {
    ASSERT_EQ(Host("news register").status, 0);
    // Relative paths in the make commands resolve against the temporary folder.
    std::filesystem::current_path(dir.Dir()); // the folder restores the old one
    {
        std::ofstream(dir / "news.json") << R"({"date": "2026-12-01",
          "news": [{"date": "2026-12-01", "text": "Pictavio 2.1 is out"}],
          "products": [{"name": "Pictavio", "version": "2.1", "size": "3 MB", "whatsNewFile": "notes.txt"},
                       {"name": "Vectavio", "version": "1.5", "license": "Freeware"}]})";
        // notes.txt is named by the first product's whatsNewFile and is used again at the end as
        // input that is not JSON.
        std::ofstream(dir / "notes.txt") << "Faster builds.";
    }
    HostRun make = Host("news make news.json -o whatsnew.new");
    ASSERT_EQ(make.status, 0) << make.err;
    // Make reports what it wrote: one news item, two products and the description's date.
    EXPECT_EQ(make.out, "wrote whatsnew.new: 1 news item, 2 products, dated 2026-12-01\n");
    std::ifstream in(dir / "whatsnew.new", std::ios::binary);
    // Serves the exact bytes make wrote, read in binary so the line ends stay as written.
    TinyHttpServer server({Answer(200, std::string(std::istreambuf_iterator<char>(in), {}))});

    HostRun check = Host("news check Pictavio 2.0 '" + server.Url("/whatsnew.new") + "'");
    EXPECT_EQ(check.status, 0) << check.err;
    // The size from the JSON description appears in the update box right after the new version.
    EXPECT_TRUE(Has(check.err, "* New Version: 2.1\n* File Size: 3 MB\n")) << check.err;
    HostRun show = Host("news show Pictavio");
    EXPECT_TRUE(Has(show.out, "  2026-12-01 Pictavio 2.1 is out\n")) << show.out;
    EXPECT_TRUE(Has(show.out, "  Vectavio\n    Version: 1.5\n    License: Freeware\n")) << show.out;

    // Input that is not JSON fails with status 1, and no output file is left behind.
    HostRun bad = Host("news make notes.txt -o other.new");
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(Has(bad.err, "somnex: notes.txt: not JSON: ")) << bad.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "other.new"));
    EXPECT_EQ(Host("news make news.json -o news.json").status, 1) << "the description is never overwritten";
}

// In a fresh profile the headless box counts as OK unless SOMNEX_ANSWER says cancel. The options
// show the default last-check date and a monthly schedule, and a check without version and URL or
// an unknown command exits with status 2.
TEST_F(HostNews, DueAndOptionsAskAndPrint) {
    ASSERT_EQ(Host("news register").status, 0);
    HostRun due = Host("news due Pictavio");
    EXPECT_EQ(due.out, "a check is due\n");
    EXPECT_TRUE(
        Has(due.err, "[Auto-Update] Pictavio is about to check for updates to Brindlewood Web Services."))
        << due.err;
    EXPECT_EQ(Host("news due Pictavio", "SOMNEX_ANSWER=cancel").out, "no check is due\n");
    HostRun options = Host("news options Pictavio");
    EXPECT_EQ(options.status, 0) << options.err;
    EXPECT_TRUE(Has(options.out, "Auto-Update Options for Pictavio\n  Last checked for updates: 2000-01-01\n"
                                 "  Check for Updates: Every Month\n"))
        << options.out;
    EXPECT_EQ(Host("news check Pictavio").status, 2);
    EXPECT_EQ(Host("news frobnicate x").status, 2);
}

} // namespace
