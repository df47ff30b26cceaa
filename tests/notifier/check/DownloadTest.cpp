// The download window's behaviour against a loopback server (driven through a fake window, then
// once through the real one), and whole checks with the settings store and the local copy.
#include "brindlewood/EngineError.h"
#include "notifier/check/ChkWhatsNew.h"
#include "notifier/check/Unit_WhatsNewComm.h"
#include "notifier/check/form_ChkWhatsNew.h"
#include "notifier/core/Unit_WhatsNewCommFun.h"
#include "tests/notifier/check/BoxRecorder.h"
#include "tests/notifier/check/TinyHttpServer.h"
#include "tests/support/TempFolder.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>

namespace {

using namespace heraldex;
using heraldex::test::Answer;
using heraldex::test::Box;
using heraldex::test::BoxRecorder;
using heraldex::test::CannedAnswer;
using heraldex::test::TinyHttpServer;
using somnex::test::ReadFile;
using somnex::test::WriteFile;

// Both expected boxes are warnings with only an OK button. "\r" is the line break inside the
// connect-failure text.
const uint32_t kWarning = plat::MB_OK | plat::MB_ICONWARNING;
const Box kConnectBox{
    "Error", "Connect Internet is failed!\rYou need connect Internet to gain the latest news.", kWarning};
const Box kFailureBox{"Error", "Operation is failure! Please try again.", kWarning};

// Stands in for the window: records what it is asked to show, fires its timer at once (the
// interval is recorded) and can ask to close while the transfer runs.
class FakeWindow : public TChkWhatsNewView {
public:
    // Attaching makes the check call these overrides instead of a real window's.
    explicit FakeWindow(TChkWhatsNew& Check) : check_(Check) { Check.Attach(*this); }

    void SetTip(const std::string& Text) override { Tips.push_back(Text); }
    void SetBusyCursor(bool Busy) override {
        // WasBusy stays true once the busy cursor has been shown; Busy tracks the current state.
        WasBusy = WasBusy || Busy;
        this->Busy = Busy;
    }
    // Starting the animation runs the check's Animate1Start handler at once, inside the call that
    // asked for the animation.
    void StartAnimation() override { check_.Animate1Start(); }
    void StopAnimation() override {}
    // The interval is only recorded; the timer fires through Run.
    void StartTimer(int Milliseconds) override {
        TimerMs = Milliseconds;
        TimerRunning = true;
    }
    void StopTimer() override { TimerRunning = false; }
    void CloseWindow() override { ++Closes; }
    // The check calls this during the transfer. The close request is made only once, and a false
    // answer from CloseQuery means the window refused to close.
    void ProcessMessages() override {
        if (CloseWhileBusy && !askedToClose_) {
            askedToClose_ = true;
            CloseRefused = !check_.CloseQuery();
        }
    }

    void Run() {
        check_.FormShow();
        // After FormShow, the timer fires once, but only if the window was not already closed and
        // the timer is still running. In the Ok case the window closes during FormShow with no
        // timer, while in error cases a 2000 ms timer does the closing.
        if (Closes == 0 && TimerRunning) check_.Timer1Timer();
    }

    std::vector<std::string> Tips;
    bool Busy = false;
    bool WasBusy = false;
    int TimerMs = 0;
    bool TimerRunning = false;
    int Closes = 0;
    bool CloseWhileBusy = false;
    bool CloseRefused = false;

private:
    TChkWhatsNew& check_;
    bool askedToClose_ = false;
};

// ClosedPort is a port on which nothing listens. Https uses a scheme the client does not support.
enum class Where { Server, ClosedPort, Https };

struct DownloadCase {
    const char* Name;
    Where Target;
    std::vector<CannedAnswer> Answers;
    std::string Status;
    std::vector<std::string> Tips; // after "Connect to Internet ..."
    std::vector<Box> Boxes;
    // A value of 0 means no timer was started.
    int TimerMs;
    bool Written;
};

std::ostream& operator<<(std::ostream& os, const DownloadCase& c) {
    return os << c.Name;
}

// kBody uses LF line ends, and the test shows the news file is written with CRLF.
const std::string kBody = "[Info]\nUpdateDate=2026-12-01\nNewsCount=0\n";

class Download : public ::testing::TestWithParam<DownloadCase> {};

TEST_P(Download, EndsWithTheStatusTextsAndBoxesOfItsOutcome) {
    const DownloadCase& c = GetParam();
    somnex::test::TempFolder dir;
    std::unique_ptr<TinyHttpServer> server;
    TChkWhatsNew check;
    check.NewsFile = dir / "whatsnew.new";
    // The earlier copy shows that every failed outcome leaves the existing file untouched.
    WriteFile(check.NewsFile, "earlier copy");
    switch (c.Target) {
    case Where::Server:
        server = std::make_unique<TinyHttpServer>(c.Answers);
        check.URL = server->Url("/whatsnew.ini");
        break;
    case Where::ClosedPort:
        check.URL = "http://127.0.0.1:" + std::to_string(TinyHttpServer::ClosedPort()) + "/whatsnew.ini";
        break;
    case Where::Https:
        check.URL = "https://127.0.0.1/whatsnew.ini";
        break;
    }
    check.ConfigureClient();
    // A 1000-byte limit makes the 5000-byte TooLarge answer too big. The short timeout keeps the
    // SlowServer case quick.
    check.NMHTTP1.MaxBodySize = 1000;
    check.NMHTTP1.TimeOut = 200;
    // The recorder must exist before Run so that boxes shown during the download are captured.
    BoxRecorder boxes;
    FakeWindow window(check);
    window.Run();

    std::vector<std::string> tips = {"Connect to Internet ..."};
    tips.insert(tips.end(), c.Tips.begin(), c.Tips.end());
    EXPECT_EQ(window.Tips, tips);
    EXPECT_EQ(check.Tip(), tips.back());
    EXPECT_EQ(check.Status, c.Status);
    EXPECT_EQ(boxes.Boxes, c.Boxes);
    EXPECT_EQ(window.TimerMs, c.TimerMs);
    EXPECT_FALSE(window.TimerRunning);
    EXPECT_EQ(window.Closes, 1);
    EXPECT_FALSE(window.Busy) << "the cursor must be back to normal";
    EXPECT_EQ(ReadFile(check.NewsFile),
              c.Written ? "[Info]\r\nUpdateDate=2026-12-01\r\nNewsCount=0\r\n" : "earlier copy");
    // Only the news file remains in the folder, so no temporary file from the download is left
    // behind.
    EXPECT_EQ(dir.Listing(), "whatsnew.new;");
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, Download,
    ::testing::Values(
        DownloadCase{
            "Ok", Where::Server, {Answer(200, kBody)}, "OK", {"Connect...", "Complete."}, {}, 0, true},
        DownloadCase{"NotFound",
                     Where::Server,
                     {Answer(404, "<h1>gone</h1>")},
                     "Error",
                     {"Connect...", "Operation is failure"},
                     {kFailureBox},
                     0,
                     false},
        DownloadCase{"Refused",
                     Where::ClosedPort,
                     {},
                     "Error",
                     {"Connect is failed.", "Connection Failed"},
                     {kConnectBox},
                     2000,
                     false},
        DownloadCase{"TooLarge",
                     Where::Server,
                     {{"HTTP/1.0 200 OK\r\n\r\n" + std::string(5000, 'x')}},
                     "Error",
                     {"Connect...", plat::kBodyTooLarge},
                     {},
                     2000,
                     false},
        DownloadCase{"SlowServer",
                     Where::Server,
                     {{"HTTP/1.0 200 OK\r\n\r\n[Info]", true}},
                     "Error",
                     {"Connect...", "Socket capture aborted"},
                     {},
                     2000,
                     false},
        DownloadCase{
            "Https", Where::Https, {}, "Error", {"HTTP Secure Socket is not supported"}, {}, 2000, false},
        DownloadCase{"LoginPage",
                     Where::Server,
                     {Answer(200, "<!DOCTYPE html>\n<html><form action=\"login\"></form></html>\n")},
                     "Error",
                     {"Connect...", "The answer is not a news file: line 1 is not INI text"},
                     {},
                     2000,
                     false},
        DownloadCase{"EmptyBody",
                     Where::Server,
                     {Answer(200, "")},
                     "Error",
                     {"Connect...", "The answer is not a news file: the answer is empty"},
                     {},
                     2000,
                     false},
        DownloadCase{"RandomBytes",
                     Where::Server,
                     {Answer(200, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16))},
                     "Error",
                     {"Connect...", "The answer is not a news file: the answer holds binary data"},
                     {},
                     2000,
                     false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Download, AFailedWriteTurnsOkIntoError) {
    somnex::test::TempFolder dir;
    TinyHttpServer server({Answer(200, kBody)});
    TChkWhatsNew check;
    check.NewsFile = dir / "whatsnew.new";
    // A directory at the news file's path makes the write fail, which turns a good download into
    // Error with no box and a 2000 ms close timer.
    std::filesystem::create_directory(check.NewsFile);
    check.URL = server.Url("/");
    BoxRecorder boxes;
    FakeWindow window(check);
    window.Run();
    EXPECT_EQ(check.Status, "Error");
    EXPECT_EQ(check.Tip(), "Cannot write the news file '" + check.NewsFile + "'");
    EXPECT_EQ(window.TimerMs, 2000);
    EXPECT_EQ(window.Closes, 1);
    EXPECT_TRUE(boxes.Boxes.empty());
    EXPECT_EQ(dir.Listing(), "whatsnew.new;");
}

TEST(Download, ClosingDuringTheTransferWaitsForItsEnd) {
    somnex::test::TempFolder dir;
    TinyHttpServer server({CannedAnswer("HTTP/1.0 200 OK\r\n\r\n" + kBody)});
    TChkWhatsNew check;
    check.NewsFile = dir / "whatsnew.new";
    check.URL = server.Url("/");
    FakeWindow window(check);
    // The close request arrives through ProcessMessages during the transfer. It is refused and the
    // download still finishes with OK.
    window.CloseWhileBusy = true;
    window.Run();
    EXPECT_TRUE(window.CloseRefused);
    EXPECT_EQ(window.Closes, 1);
    EXPECT_EQ(check.Status, "OK");
    EXPECT_TRUE(window.WasBusy);
    EXPECT_TRUE(check.CloseQuery()) << "once the transfer has ended the window may close";
}

struct ProxyCase {
    const char* Name;
    TProxyParam Param;
    int Port;
    std::string Proxy;
    int ProxyPort;
    std::string UserId;
    std::string Error;
};

std::ostream& operator<<(std::ostream& os, const ProxyCase& c) {
    return os << c.Name;
}

class ClientSettings : public ::testing::TestWithParam<ProxyCase> {};

TEST_P(ClientSettings, ComeFromTheProxySettings) {
    const ProxyCase& c = GetParam();
    TChkWhatsNew check;
    check.ProxyParam = c.Param;
    // Error cases expect ConfigureClient to throw EngineError with exactly this message.
    if (!c.Error.empty()) {
        try {
            check.ConfigureClient();
            ADD_FAILURE() << "accepted";
        } catch (const somnex::EngineError& e) {
            EXPECT_EQ(std::string(e.what()), c.Error);
        }
        return;
    }
    check.ConfigureClient();
    EXPECT_EQ(check.NMHTTP1.Port, c.Port);
    EXPECT_EQ(check.NMHTTP1.Proxy, c.Proxy);
    // The proxy port is checked only when a proxy is in use.
    if (!c.Proxy.empty()) {
        EXPECT_EQ(check.NMHTTP1.ProxyPort, c.ProxyPort);
    }
    EXPECT_EQ(check.NMHTTP1.UserId, c.UserId);
}

TProxyParam Proxy(std::string port, bool enable, bool usePwd, std::string server, std::string proxyPort) {
    TProxyParam p;
    p.Port = std::move(port);
    p.Enable = enable;
    p.UsePwd = usePwd;
    p.ProxyServer = std::move(server);
    p.ProxyPort = std::move(proxyPort);
    // Credentials are always filled in, so each case shows whether UsePwd, and enabling the proxy
    // at all, lets them through.
    p.ProxyUserID = "bob";
    p.ProxyPassword = "pw";
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClientSettings,
    ::testing::Values(ProxyCase{"Direct", Proxy("8080", false, true, "proxy", "3128"), 8080, "", 0, "", ""},
                      ProxyCase{"PortNotANumber", Proxy("eighty", false, false, "", ""), 80, "", 0, "", ""},
                      ProxyCase{"PortOutOfRange", Proxy("70000", false, false, "", ""), 80, "", 0, "", ""},
                      ProxyCase{"ProxyNoPassword", Proxy("80", true, false, "proxy", "3128"), 80, "proxy",
                                3128, "", ""},
                      ProxyCase{"ProxyWithPassword", Proxy("80", true, true, "proxy", "3128"), 80, "proxy",
                                3128, "bob", ""},
                      ProxyCase{"ProxyPortNotANumber", Proxy("80", true, false, "proxy", "31x"), 0, "", 0, "",
                                "'31x' is not a valid integer value"},
                      ProxyCase{"ProxyPortEmpty", Proxy("80", true, false, "proxy", ""), 0, "", 0, "",
                                "'' is not a valid integer value"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Whole checks: settings store, progress window (fake), local copy and evaluation.
class Check : public ::testing::Test {
protected:
    Check() {
        // The news file sits in a data subfolder. The BOM test reads the file back afterwards, so
        // the check creates that folder itself.
        state.NewsFileName = dir / "data/whatsnew.new";
        state.CurrentProduct = "ABC";
        state.InstalledVersion = "1.0";
        // The clock is fixed at noon on 2026-12-10. The recorded LastUpdateDate is the date alone,
        // without the half day.
        env.Now = [] { return EncodeDate(2026, 12, 10) + 0.5; };
        env.Store = dir / "registry.db";
        // Progress is shown through the fake window, so the whole check runs with no real window.
        env.ShowProgress = [](TChkWhatsNew& c) {
            FakeWindow window(c);
            window.Run();
        };
    }

    TUpdateParam Schedule() {
        TUpdateParam p;
        // Schedule reads product ABC's update parameters back from the store.
        ReadUpdateParam("ABC", p, env.Store);
        return p;
    }
    TBaseParam Saved() {
        TBaseParam b;
        ReadBaseParam(b, env.Store);
        return b;
    }

    somnex::test::TempFolder dir;
    TNotifierState state;
    TCheckEnvironment env;
};

// The news lists product ABC at version 1.0, the installed version, so a check finds news but no
// update.
const std::string kNews =
    "[Info]\nUpdateDate=2026-12-01\nProduceCount=1\n[Produce1]\nName=ABC\nVersion=1.0\n";

TEST_F(Check, ADownloadWithNewsRecordsTheCheckAndTheNewsDate) {
    TinyHttpServer server({Answer(200, kNews)});
    BoxRecorder boxes;
    EXPECT_TRUE(CheckWhatsNew(server.Url("/whatsnew.ini"), state, env));
    EXPECT_EQ(state.LastCheck, TCheckOutcome::Found);
    EXPECT_TRUE(boxes.Boxes.empty());
    EXPECT_EQ(Schedule().LastUpdateDate, EncodeDate(2026, 12, 10));
    EXPECT_EQ(Saved().PreviousDate, "2026-12-01");
    EXPECT_TRUE(state.BaseParam.HasNews);
    EXPECT_FALSE(state.BaseParam.HasUpdate);
}

TEST_F(Check, AnOlderNewsFileFindsNothingNew) {
    TBaseParam seen;
    seen.PreviousDate = "2026-12-05";
    state.BaseParam = seen;
    TinyHttpServer server({Answer(200, kNews)});
    BoxRecorder boxes;
    EXPECT_FALSE(CheckWhatsNew(server.Url("/whatsnew.ini"), state, env));
    EXPECT_EQ(state.LastCheck, TCheckOutcome::NothingNew);
    // The box text is compared exactly as the code shows it.
    const Box nothing{"Prompt", "Can't fond any upgrade.", plat::MB_OK | plat::MB_ICONINFORMATION};
    EXPECT_EQ(boxes.Boxes, std::vector<Box>{nothing});
    EXPECT_EQ(Schedule().LastUpdateDate, EncodeDate(2026, 12, 10)) << "the check itself succeeded";
}

TEST_F(Check, AFailedFirstDownloadIsAFailedCheck) {
    TinyHttpServer server({Answer(404, "")});
    BoxRecorder boxes;
    EXPECT_FALSE(CheckWhatsNew(server.Url("/whatsnew.ini"), state, env));
    EXPECT_EQ(boxes.Boxes, std::vector<Box>{kFailureBox}) << "no evaluation follows a failed download";
    EXPECT_EQ(state.LastCheck, TCheckOutcome::Failed);
    EXPECT_EQ(state.LastCheckError, "The server answered with status 404");
    // A failed check leaves both the stored last-update date and the saved previous date at their
    // defaults.
    EXPECT_EQ(Schedule().LastUpdateDate, 36526.0) << "a failed check is not recorded";
    EXPECT_EQ(Saved().PreviousDate, "2000-01-01");
    EXPECT_FALSE(state.BaseParam.HasNews);
}

// A good local copy, already seen, and a download that goes wrong in each way: the check
// fails with its reason and the copy stays as it was.
struct FailedCheckCase {
    const char* Name;
    CannedAnswer Sent; // empty Bytes: nothing listens
    std::string Error;
};

std::ostream& operator<<(std::ostream& os, const FailedCheckCase& c) {
    return os << c.Name;
}

class FailedCheck : public Check, public ::testing::WithParamInterface<FailedCheckCase> {};

TEST_P(FailedCheck, KeepsTheLocalCopyAndFindsNothing) {
    std::filesystem::create_directories(dir / "data");
    // The local copy is dated 2026-11-01 and already marked as seen.
    const std::string copy = "[Info]\r\nUpdateDate=2026-11-01\r\n";
    WriteFile(state.NewsFileName, copy);
    TBaseParam seen;
    seen.PreviousDate = "2026-11-01";
    SaveBaseParam(seen, env.Store);
    state.BaseParam = seen;
    std::unique_ptr<TinyHttpServer> server;
    // The closed port is used when the case sends no bytes, as in Refused.
    std::string url = "http://127.0.0.1:" + std::to_string(TinyHttpServer::ClosedPort()) + "/";
    if (!GetParam().Sent.Bytes.empty()) {
        server = std::make_unique<TinyHttpServer>(std::vector<CannedAnswer>{GetParam().Sent});
        url = server->Url("/whatsnew.ini");
    }
    BoxRecorder boxes;
    EXPECT_FALSE(CheckWhatsNew(url, state, env));
    EXPECT_EQ(state.LastCheck, TCheckOutcome::Failed);
    EXPECT_EQ(state.LastCheckError, GetParam().Error);
    // No "Prompt" box may appear, because no evaluation follows a failed download.
    for (const Box& b : boxes.Boxes) EXPECT_NE(b.Caption, "Prompt") << b.Text;
    EXPECT_FALSE(state.BaseParam.HasNews) << "the old copy, dated as seen, would have counted as news";
    EXPECT_EQ(Saved().PreviousDate, "2026-11-01");
    EXPECT_EQ(ReadFile(state.NewsFileName), copy);
    // The folder holds only the data folder and the store, with no temporary download file.
    EXPECT_EQ(dir.Listing(), "data;registry.db;");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedCheck,
    ::testing::Values(
        FailedCheckCase{"Refused", {}, "Connection Failed"},
        FailedCheckCase{"NotFound", Answer(404, "<h1>gone</h1>"), "The server answered with status 404"},
        FailedCheckCase{"LoginPage", Answer(200, "<html><body>Please log in</body></html>"),
                        "The answer is not a news file: line 1 is not INI text"},
        FailedCheckCase{"NoInfo", Answer(200, "[News]\r\nNews1=x\r\n"),
                        "The answer is not a news file: it has no [Info] section"},
        FailedCheckCase{"BadDate", Answer(200, "[Info]\r\nUpdateDate=yesterday\r\n"),
                        "The answer is not a news file: its UpdateDate 'yesterday' is not a yyyy-mm-dd date"},
        FailedCheckCase{"Chunked",
                        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6\r\n[Info]\r\n0\r\n\r\n"},
                        "The server sent its answer in chunks, which HTTP/1.0 does not allow"},
        FailedCheckCase{"RedirectToFile", Answer(302, "", "Location: file:///etc/passwd\r\n"),
                        "Redirected to 'file:///etc/passwd', which is not an http URL"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Check, AStalledDownloadIsAFailedCheckOnAVirtualClock) {
    // Virtual time: every pass of the client's wait loop is two seconds.
    auto now = plat::HttpClient::Clock::time_point{};
    env.ShowProgress = [&](TChkWhatsNew& c) {
        // Replacing the client's clock and message pump makes the wait run on virtual time. The
        // server promises 100 bytes but sends six and stalls, so only the client's own timeout
        // ends the wait. The expected 10 to 16 seconds equals six to eight passes.
        c.NMHTTP1.Now = [&] { return now; };
        FakeWindow window(c);
        c.NMHTTP1.ProcessMessages = [&] { now += std::chrono::seconds(2); };
        window.Run();
    };
    TinyHttpServer server({{"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n[Info]", true}});
    BoxRecorder boxes;
    EXPECT_FALSE(CheckWhatsNew(server.Url("/"), state, env));
    EXPECT_EQ(state.LastCheckError, "Socket capture aborted");
    EXPECT_GT(now - plat::HttpClient::Clock::time_point{}, std::chrono::seconds(10));
    EXPECT_LE(now - plat::HttpClient::Clock::time_point{}, std::chrono::seconds(16));
    // A stalled first download creates no news file.
    EXPECT_FALSE(std::filesystem::exists(state.NewsFileName));
}

TEST_F(Check, ANewsFileWithAByteOrderMarkIsReadWithoutIt) {
    // The three leading bytes are a UTF-8 byte order mark. The saved copy must start directly with
    // "[Info]".
    TinyHttpServer server({Answer(200, "\xEF\xBB\xBF" + kNews)});
    BoxRecorder boxes;
    EXPECT_TRUE(CheckWhatsNew(server.Url("/"), state, env));
    EXPECT_EQ(state.LastCheck, TCheckOutcome::Found);
    EXPECT_EQ(Saved().PreviousDate, "2026-12-01");
    EXPECT_EQ(ReadFile(state.NewsFileName).substr(0, 6), "[Info]");
}

TEST_F(Check, ABadProxyPortEndsTheCheckBeforeAnything) {
    TProxyParam p;
    p.Enable = true;
    p.ProxyServer = "127.0.0.1";
    p.ProxyPort = "abc";
    SaveProxyParam(p, env.Store);
    TinyHttpServer server({Answer(200, kNews)});
    BoxRecorder boxes;
    // The bad port throws out of CheckWhatsNew before any request is sent, so nothing is recorded
    // or written.
    EXPECT_THROW(CheckWhatsNew(server.Url("/"), state, env), somnex::EngineError);
    EXPECT_TRUE(boxes.Boxes.empty()) << "no evaluation follows";
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(Schedule().LastUpdateDate, 36526.0);
    EXPECT_FALSE(std::filesystem::exists(state.NewsFileName));
}

TEST_F(Check, TheProxySettingsCarryTheRequestAndItsCredentials) {
    TinyHttpServer proxy({Answer(200, kNews)});
    TProxyParam p;
    p.Enable = true;
    p.UsePwd = true;
    p.ProxyServer = "127.0.0.1";
    p.ProxyPort = std::to_string(proxy.Port());
    p.ProxyUserID = "bob";
    p.ProxyPassword = "pw";
    SaveProxyParam(p, env.Store);
    BoxRecorder boxes;
    // The .invalid host is never contacted: the request goes to the proxy with the absolute URL in
    // its request line.
    EXPECT_TRUE(CheckWhatsNew("http://news.brindlewood.invalid/whatsnew.ini", state, env));
    ASSERT_EQ(proxy.Requests().size(), 1u);
    const std::string r = proxy.Requests()[0];
    EXPECT_EQ(r.rfind("GET http://news.brindlewood.invalid/whatsnew.ini HTTP/1.0\r\n", 0), 0u) << r;
    EXPECT_NE(r.find("\r\nProxy-Authorization: Basic Ym9iOnB3\r\n"), std::string::npos) << r; // bob:pw
    EXPECT_EQ(Saved().PreviousDate, "2026-12-01");
}

TEST(ProgressWindow, TheRealWindowRunsTheDownloadAndCloses) {
    // The real form needs an application object; exec runs it modally until the check closes it.
    ASSERT_TRUE(plat::EnsureApplication());
    somnex::test::TempFolder dir;
    TinyHttpServer server({Answer(200, kBody)});
    TChkWhatsNew check;
    check.NewsFile = dir / "whatsnew.new";
    check.URL = server.Url("/");
    Tfrm_ChkWhatsNew form(check);
    EXPECT_EQ(form.windowTitle().toStdString(), "Detect new version...");
    EXPECT_EQ(form.size(), QSize(168, 34));
    EXPECT_EQ(form.Lab_Tip->text().toStdString(), "Connect to Internet ...");
    form.exec();
    EXPECT_EQ(check.Status, "OK");
    EXPECT_EQ(form.Lab_Tip->text().toStdString(), "Complete.");
    EXPECT_EQ(ReadFile(check.NewsFile), "[Info]\r\nUpdateDate=2026-12-01\r\nNewsCount=0\r\n");
}

TEST(ProgressWindow, AnHttpErrorShowsItsBoxAndCloses) {
    ASSERT_TRUE(plat::EnsureApplication());
    somnex::test::TempFolder dir;
    TinyHttpServer server({Answer(500, "")});
    TChkWhatsNew check;
    check.NewsFile = dir / "whatsnew.new";
    check.URL = server.Url("/");
    BoxRecorder boxes;
    // ShowChkWhatsNew runs the real window. A 500 answer shows the failure box, and no news file
    // appears because none existed before.
    ShowChkWhatsNew(check);
    EXPECT_EQ(check.Status, "Error");
    EXPECT_EQ(boxes.Boxes, std::vector<Box>{kFailureBox});
    EXPECT_FALSE(std::filesystem::exists(check.NewsFile));
}

} // namespace
