// The HTTP client against a server on loopback: request lines, the four notifications, the
// client's errors, the body cap, redirects, cookies, the idle time-out and the proxy.
#include "platform/net/HttpClient.h"
#include "platform/net/HttpUrl.h"
#include "tests/notifier/check/TinyHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>

namespace {

using heraldex::test::Answer;
using heraldex::test::CannedAnswer;
using heraldex::test::TinyHttpServer;
using plat::HttpClient;
using plat::HttpError;

// Records each owner notification as a word, so tests can compare the whole sequence, including
// events that must not happen.
struct Recorder : plat::HttpClientEvents {
    std::vector<std::string> Events;
    void OnConnect() override { Events.push_back("connect"); }
    void OnConnectionFailed() override { Events.push_back("connection failed"); }
    void OnSuccess(plat::HttpRequestKind) override { Events.push_back("success"); }
    void OnFailure(plat::HttpRequestKind) override { Events.push_back("failure"); }
};

// Runs Get and returns the error text, empty when none was raised.
std::string GetError(HttpClient& client, const std::string& url) {
    // Only HttpError is turned into text; any other exception escapes and fails the test.
    try {
        client.Get(url);
    } catch (const HttpError& e) {
        return e.what();
    }
    return "";
}

// Requires the CRLF straight after the text, so a header whose value goes on past the expected
// text does not match.
bool Has(const std::string& request, const std::string& line) {
    return request.find(line + "\r\n") != std::string::npos;
}

// rfind at position 0 checks that the request starts with the GET line in HTTP/1.0 form. The Host
// header carries the port. Both Accept headers and the Content-type header are sent, and without a
// proxy or user there is no Proxy- or Authorization header.
TEST(HttpClient, GetSendsTheHttp10RequestAndKeepsTheBody) {
    TinyHttpServer server({Answer(200, "[Info]\r\nNewsCount=0\r\n")});
    Recorder owner;
    HttpClient client(owner);
    client.Get(server.Url("/news/whatsnew.ini"));
    EXPECT_EQ(owner.Events, (std::vector<std::string>{"connect", "success"}));
    EXPECT_EQ(client.StatusCode(), 200);
    EXPECT_EQ(client.Body(), "[Info]\r\nNewsCount=0\r\n");
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string r = server.Requests()[0];
    EXPECT_EQ(r.rfind("GET /news/whatsnew.ini HTTP/1.0\r\n", 0), 0u) << r;
    EXPECT_TRUE(Has(r, "Host: 127.0.0.1:" + std::to_string(server.Port()))) << r;
    EXPECT_TRUE(Has(r, "Accept: www/source, text/html, video/mpeg, image/jpeg, image/x-tiff")) << r;
    EXPECT_TRUE(Has(r, "Accept: image/x-rgb, image/x-xbm, image/gif, */*, application/postscript")) << r;
    EXPECT_TRUE(Has(r, "Content-type: application/x-www-form-urlencoded")) << r;
    EXPECT_EQ(r.find("Proxy-"), std::string::npos) << r;
    EXPECT_EQ(r.find("Authorization"), std::string::npos) << r;
}

struct StatusCase {
    int Status;
    const char* Event;
};

std::ostream& operator<<(std::ostream& os, const StatusCase& c) {
    return os << c.Status;
}

class HttpStatus : public ::testing::TestWithParam<StatusCase> {};

// Get raises nothing for any of these codes; the status is reported only through the event that
// follows "connect". The cases draw the line between 298 (success) and 299 (failure), so 204
// counts as success while 304 counts as failure.
TEST_P(HttpStatus, EndsInSuccessOrFailure) {
    TinyHttpServer server({Answer(GetParam().Status, "body")});
    Recorder owner;
    HttpClient client(owner);
    EXPECT_EQ(GetError(client, server.Url("/")), "");
    EXPECT_EQ(owner.Events, (std::vector<std::string>{"connect", GetParam().Event}));
    EXPECT_EQ(client.StatusCode(), GetParam().Status);
}

INSTANTIATE_TEST_SUITE_P(Codes, HttpStatus,
                         ::testing::Values(StatusCase{200, "success"}, StatusCase{204, "success"},
                                           StatusCase{298, "success"}, StatusCase{299, "failure"},
                                           StatusCase{304, "failure"}, StatusCase{404, "failure"},
                                           StatusCase{500, "failure"}));

// Nothing listens on ClosedPort, so "connect" never fires. Only "connection failed" is reported,
// and the error text is "Connection Failed".
TEST(HttpClient, RefusedConnectionNotifiesAndRaisesConnectionFailed) {
    Recorder owner;
    HttpClient client(owner);
    std::string url = "http://127.0.0.1:" + std::to_string(TinyHttpServer::ClosedPort()) + "/news.ini";
    EXPECT_EQ(GetError(client, url), "Connection Failed");
    EXPECT_EQ(owner.Events, (std::vector<std::string>{"connection failed"}));
}

struct CapCase {
    const char* Name;
    std::string Response;
};

std::ostream& operator<<(std::ostream& os, const CapCase& c) {
    return os << c.Name;
}

class BodyCap : public ::testing::TestWithParam<CapCase> {};

// With MaxBodySize at 64, each framing must fail: an announced length of 65, a body read until
// close with 100000 bytes, and a 404 error page. The cap therefore applies whatever the status,
// and no success or failure event follows "connect".
TEST_P(BodyCap, ABodyOverTheCapIsAnError) {
    TinyHttpServer server({CannedAnswer(GetParam().Response)});
    Recorder owner;
    HttpClient client(owner);
    client.MaxBodySize = 64;
    EXPECT_EQ(GetError(client, server.Url("/")), plat::kBodyTooLarge);
    EXPECT_EQ(owner.Events, (std::vector<std::string>{"connect"}));
}

INSTANTIATE_TEST_SUITE_P(Framing, BodyCap,
                         ::testing::Values(CapCase{"Announced", Answer(200, std::string(65, 'x')).Bytes},
                                           CapCase{"ReadToClose",
                                                   "HTTP/1.0 200 OK\r\n\r\n" + std::string(100000, 'y')},
                                           CapCase{"ErrorPage", Answer(404, std::string(1000, 'z')).Bytes}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A body of exactly MaxBodySize bytes, read until close, is accepted whole, so the cap is
// inclusive.
TEST(HttpClient, ABodyExactlyAtTheCapIsKept) {
    TinyHttpServer server({CannedAnswer("HTTP/1.0 200 OK\r\n\r\n" + std::string(64, 'x'))});
    Recorder owner;
    HttpClient client(owner);
    client.MaxBodySize = 64;
    EXPECT_EQ(GetError(client, server.Url("/")), "");
    EXPECT_EQ(client.Body().size(), 64u);
}

struct StallCase {
    const char* Name;
    std::string Sent; // what the server sends before it goes quiet
};

std::ostream& operator<<(std::ostream& os, const StallCase& c) {
    return os << c.Name;
}

class SlowServer : public ::testing::TestWithParam<StallCase> {};

TEST_P(SlowServer, SilenceAfterConnectingAbortsTheCapture) {
    // Going by StallCase, the second field has the server go quiet after Sent. TimeOut is set low
    // so the idle wait ends quickly.
    TinyHttpServer server({{GetParam().Sent, true}});
    Recorder owner;
    HttpClient client(owner);
    client.TimeOut = 200;
    int pumped = 0;
    // Counts the calls the client makes while it waits; the test requires at least one.
    client.ProcessMessages = [&] { ++pumped; };
    EXPECT_EQ(GetError(client, server.Url("/")), "Socket capture aborted");
    EXPECT_EQ(owner.Events, (std::vector<std::string>{"connect"}));
    EXPECT_GT(pumped, 0) << "waiting must keep the caller's messages flowing";
    // Busy is false after the abort, so the client can be used again.
    EXPECT_FALSE(client.Busy());
}

// The stall comes either before any status line or in the middle of a body, after 3 of 100
// announced bytes.
INSTANTIATE_TEST_SUITE_P(Stalls, SlowServer,
                         ::testing::Values(StallCase{"BeforeAnswering", ""},
                                           StallCase{"InTheBody",
                                                     "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nabc"}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct RefusedCase {
    const char* Name;
    CannedAnswer Sent;
    const char* Error;
};

std::ostream& operator<<(std::ostream& os, const RefusedCase& c) {
    return os << c.Name;
}

class RefusedAnswer : public ::testing::TestWithParam<RefusedCase> {};

// None of these may reach the owner as a success (or as any answer at all).
TEST_P(RefusedAnswer, IsAnErrorWithItsReason) {
    // A valid second answer waits behind each refused one, so a client that retried or kept going
    // would reach "success". The events stopping at "connect" show that it does neither.
    TinyHttpServer server({GetParam().Sent, Answer(200, "second answer")});
    Recorder owner;
    HttpClient client(owner);
    EXPECT_EQ(GetError(client, server.Url("/")), GetParam().Error);
    EXPECT_EQ(owner.Events, (std::vector<std::string>{"connect"}));
}

// A 302 with an empty body, pointing to the given Location.
CannedAnswer Redirect(const std::string& to) {
    return Answer(302, "", "Location: " + to + "\r\n");
}

// These cover the framing errors (a cut body, a chunked transfer, conflicting or malformed
// lengths, a reset, silence) and redirects to any scheme other than plain http, https included.
// Each message quotes the rejected target.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedAnswer,
    ::testing::Values(
        RefusedCase{"CutBody",
                    {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n[Info]\r\n"},
                    "The server's answer ended before its announced length"},
        RefusedCase{
            "NoStatusLine", {"[Info]\r\nUpdateDate=2026-12-01\r\n"}, "The server's answer is not valid HTTP"},
        RefusedCase{"StatusNotANumber",
                    {"HTTP/1.0 OK fine\r\n\r\n[Info]\r\n"},
                    "The server's answer is not valid HTTP"},
        RefusedCase{"Chunked",
                    {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6\r\n[Info]\r\n0\r\n\r\n"},
                    "The server sent its answer in chunks, which HTTP/1.0 does not allow"},
        RefusedCase{"ChunkedAndLength",
                    {"HTTP/1.1 200 OK\r\nContent-Length: 6\r\nTransfer-Encoding: chunked\r\n\r\n[Info]"},
                    "The server sent its answer in chunks, which HTTP/1.0 does not allow"},
        RefusedCase{"TwoLengths",
                    {"HTTP/1.0 200 OK\r\nContent-Length: 6\r\nContent-Length: 8\r\n\r\n[Info]\r\n"},
                    "The server's answer gives two different lengths"},
        RefusedCase{"NegativeLength",
                    {"HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\n[Info]"},
                    "The server's answer is not valid HTTP"},
        RefusedCase{"LengthNotANumber",
                    {"HTTP/1.0 200 OK\r\nContent-Length: 6 bytes\r\n\r\n[Info]"},
                    "The server's answer has an invalid length"},
        RefusedCase{"Reset",
                    {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n[Info]", false, true},
                    "The connection was reset during the transfer"},
        RefusedCase{"NothingAtAll", {""}, "The server closed the connection without an answer"},
        RefusedCase{"RedirectToFile", Redirect("file:///etc/passwd"),
                    "Redirected to 'file:///etc/passwd', which is not an http URL"},
        RefusedCase{"RedirectToFtp", Redirect("ftp://127.0.0.1/whatsnew.ini"),
                    "Redirected to 'ftp://127.0.0.1/whatsnew.ini', which is not an http URL"},
        RefusedCase{"RedirectToHttps", Redirect("https://127.0.0.1/whatsnew.ini"),
                    "Redirected to 'https://127.0.0.1/whatsnew.ini', which is not an http URL"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The second header differs only in letter case and leading zeros. It is accepted, so header names
// are matched without regard to case and lengths are compared as numbers.
TEST(HttpClient, TheSameLengthTwiceIsNoConflict) {
    TinyHttpServer server({{"HTTP/1.0 200 OK\r\nContent-Length: 6\r\ncontent-length: 006\r\n\r\n[Info]"}});
    Recorder owner;
    HttpClient client(owner);
    EXPECT_EQ(GetError(client, server.Url("/")), "");
    EXPECT_EQ(client.Body(), "[Info]");
}

// A virtual clock: each pass of the client's wait loop is one second; the server paces its
// bytes by the same clock, so no test waits for real time.
class VirtualClock {
public:
    // Returns the virtual time; both the client thread and the server thread read it.
    HttpClient::Clock::time_point Now() {
        std::lock_guard lock(m_);
        return t_;
    }
    // Moves time forward and wakes the server thread if it is waiting in WaitUntil.
    void Advance(std::chrono::milliseconds d) {
        std::lock_guard lock(m_);
        t_ += d;
        cv_.notify_all();
    }
    // False once stopped.
    bool WaitUntil(HttpClient::Clock::time_point when) {
        std::unique_lock lock(m_);
        // Wakes when the target time is reached or when Stop is called, whichever comes first.
        cv_.wait(lock, [&] { return stopped_ || t_ >= when; });
        return !stopped_;
    }
    // Releases a server thread that is still waiting after the client gave up, so the server can
    // shut down.
    void Stop() {
        std::lock_guard lock(m_);
        stopped_ = true;
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    // Starts at the clock's epoch; only differences from it are ever compared.
    HttpClient::Clock::time_point t_{};
    bool stopped_ = false;
};

TEST(HttpClient, OneBytePerSecondEndsAtTheOverallLimit) {
    VirtualClock clock;
    CannedAnswer trickle{"HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n"};
    // Then runs after the canned header and sends one byte per virtual second. MSG_NOSIGNAL keeps
    // a send to a socket the client closed from raising SIGPIPE; it just fails, and the loop ends.
    trickle.Then = [&](int socket) {
        for (auto next = clock.Now();;) {
            if (send(socket, "x", 1, MSG_NOSIGNAL) != 1) return;
            next += std::chrono::seconds(1);
            if (!clock.WaitUntil(next)) return;
        }
    };
    TinyHttpServer server({trickle});
    Recorder owner;
    HttpClient client(owner);
    client.Now = [&] { return clock.Now(); };
    // Each pass of the client's wait loop advances time by one second, which also lets the server
    // send its next byte.
    client.ProcessMessages = [&] { clock.Advance(std::chrono::seconds(1)); };
    const auto start = clock.Now();
    std::string error = GetError(client, server.Url("/"));
    // Stopped before the checks, so the server thread is not left waiting for a second that will
    // never come.
    clock.Stop();
    EXPECT_EQ(error, "The download did not end within 60 seconds");
    // Exactly 60 virtual seconds pass. The overall limit is measured with the client's Now, not
    // with real time, even though bytes keep arriving.
    EXPECT_EQ(clock.Now() - start, std::chrono::seconds(60));
    EXPECT_EQ(owner.Events, (std::vector<std::string>{"connect"}));
    EXPECT_FALSE(client.Busy());
}

// OverallTimeOut is in milliseconds: 3000 is reported as "3 seconds" and is reached after six 500
// ms passes. The answer has no length and the server goes quiet, so only this limit can end it.
TEST(HttpClient, TheOverallLimitIsTheClientsSetting) {
    VirtualClock clock;
    TinyHttpServer server({{"HTTP/1.0 200 OK\r\n\r\n[Info]", true}});
    Recorder owner;
    HttpClient client(owner);
    client.OverallTimeOut = 3000;
    client.Now = [&] { return clock.Now(); };
    client.ProcessMessages = [&] { clock.Advance(std::chrono::milliseconds(500)); };
    EXPECT_EQ(GetError(client, server.Url("/")), "The download did not end within 3 seconds");
}

// The 302 is followed to the relative Location. The cookie comes back as plain "visit=7", without
// its Path attribute. Only one "connect" and one "success" are reported for the two requests.
TEST(HttpClient, RedirectIsFollowedWithTheCookieTheServerSet) {
    TinyHttpServer server(
        {Answer(302, "", "Location: /moved.ini\r\nSet-Cookie: visit=7; Path=/\r\n"), Answer(200, "moved")});
    Recorder owner;
    HttpClient client(owner);
    client.Get(server.Url("/news.ini"));
    EXPECT_EQ(client.Body(), "moved");
    EXPECT_EQ(owner.Events, (std::vector<std::string>{"connect", "success"}));
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].rfind("GET /moved.ini HTTP/1.0\r\n", 0), 0u) << requests[1];
    EXPECT_TRUE(Has(requests[1], "Cookie: visit=7")) << requests[1];
}

// With MaxRedirects at 3, the first request plus three followed redirects make 4 requests. The
// last 301 then ends as a failure event, and Get raises nothing.
TEST(HttpClient, EndlessRedirectsStopAndFail) {
    TinyHttpServer server({Answer(301, "", "Location: /again\r\n")});
    Recorder owner;
    HttpClient client(owner);
    client.MaxRedirects = 3;
    EXPECT_EQ(GetError(client, server.Url("/")), "");
    EXPECT_EQ(owner.Events.back(), "failure");
    EXPECT_EQ(server.Requests().size(), 4u);
}

// The host is under .invalid and can never be resolved, so the answer can only come through the
// proxy. The request line carries the whole URL and Host names the site. The credentials go only
// to the proxy.
TEST(HttpClient, ProxyGetsTheWholeUrlAndProxyCredentials) {
    TinyHttpServer proxy({Answer(200, "via proxy")});
    Recorder owner;
    HttpClient client(owner);
    client.Proxy = "127.0.0.1";
    client.ProxyPort = proxy.Port();
    client.UserId = "alice";
    client.Password = "s3cret";
    client.Get("http://news.brindlewood.invalid/whatsnew.ini");
    EXPECT_EQ(client.Body(), "via proxy");
    ASSERT_EQ(proxy.Requests().size(), 1u);
    const std::string r = proxy.Requests()[0];
    EXPECT_EQ(r.rfind("GET http://news.brindlewood.invalid/whatsnew.ini HTTP/1.0\r\n", 0), 0u) << r;
    EXPECT_TRUE(Has(r, "Host: news.brindlewood.invalid")) << r;
    EXPECT_TRUE(Has(r, "Proxy-Connection: Keep-Alive")) << r;
    // "alice:s3cret" in base64.
    EXPECT_TRUE(Has(r, "Proxy-Authorization: Basic YWxpY2U6czNjcmV0")) << r;
    // Searching for "\r\nAuthorization:" avoids matching the end of "Proxy-Authorization:".
    EXPECT_EQ(r.find("\r\nAuthorization:"), std::string::npos) << "credentials must not reach the site";
}

// Without a UserId, neither credentials header is sent, even though a proxy is set.
TEST(HttpClient, ProxyWithoutUserIdSendsNoCredentials) {
    TinyHttpServer proxy({Answer(200, "x")});
    Recorder owner;
    HttpClient client(owner);
    client.Proxy = "127.0.0.1";
    client.ProxyPort = proxy.Port();
    client.Get("http://news.brindlewood.invalid/whatsnew.ini");
    EXPECT_EQ(proxy.Requests()[0].find("Authorization"), std::string::npos);
}

// NoProxy is a comma-separated list matched against the URL's host, here 127.0.0.1. A list that
// does not name that host sends the request to the proxy.
TEST(HttpClient, HostsOnTheNoProxyListAreReachedDirectly) {
    TinyHttpServer proxy({Answer(200, "via proxy")});
    TinyHttpServer site({Answer(200, "direct")});
    // One client per request, as a check makes them.
    auto fetch = [&](const char* noProxy) {
        Recorder owner;
        HttpClient client(owner);
        client.Proxy = "127.0.0.1";
        client.ProxyPort = proxy.Port();
        client.NoProxy = noProxy;
        client.Get(site.Url("/whatsnew.ini"));
        return client.Body();
    };
    // The proxy has served nothing at this point, so the "direct" answer came from the site.
    EXPECT_EQ(fetch("localhost,127.0.0.1"), "direct");
    EXPECT_TRUE(proxy.Requests().empty());
    EXPECT_EQ(fetch("other.lan"), "via proxy");
}

struct UrlCase {
    const char* Url;
    int ConfiguredPort;
    const char* Host; // nullptr when an error is expected
    int Port;
    const char* PathOrError;
};

std::ostream& operator<<(std::ostream& os, const UrlCase& c) {
    return os << '"' << c.Url << '"';
}

class UrlRules : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlRules, HostPortAndPath) {
    const UrlCase& c = GetParam();
    if (!c.Host) {
        try {
            plat::ParseHttpUrl(c.Url, c.ConfiguredPort);
            ADD_FAILURE() << c.Url << " was accepted";
        } catch (const HttpError& e) {
            EXPECT_STREQ(e.what(), c.PathOrError);
        }
        return;
    }
    plat::HttpTarget t = plat::ParseHttpUrl(c.Url, c.ConfiguredPort);
    EXPECT_EQ(t.Host, c.Host);
    EXPECT_EQ(t.Port, c.Port);
    EXPECT_EQ(t.Path, c.PathOrError);
}

// The scheme is matched without regard to case, and a missing path becomes "/". A port that is not
// a number or is above 65535, a space, or CR/LF in the path all give "Invalid URL".
INSTANTIATE_TEST_SUITE_P(
    Cases, UrlRules,
    ::testing::Values(
        UrlCase{"http://www.example.com/news/a.ini", 8080, "www.example.com", 80, "/news/a.ini"},
        UrlCase{"HTTP://www.example.com:8000/a", 8080, "www.example.com", 8000, "/a"},
        UrlCase{"http://www.example.com", 8080, "www.example.com", 80, "/"},
        UrlCase{"www.example.com/a.ini", 8080, "www.example.com", 8080, "/a.ini"},
        UrlCase{"www.example.com:81/a.ini", 8080, "www.example.com", 81, "/a.ini"},
        UrlCase{"", 80, nullptr, 0, "Empty URL"},
        UrlCase{"https://www.example.com/", 80, nullptr, 0, "HTTP Secure Socket is not supported"},
        UrlCase{"HTTPS://www.example.com/", 80, nullptr, 0, "HTTP Secure Socket is not supported"},
        UrlCase{"http:///a.ini", 80, nullptr, 0, "Null Remote Address"},
        UrlCase{"ftp://www.example.com/a.ini", 80, nullptr, 0, "Only http URLs can be fetched, not 'ftp'"},
        UrlCase{"file:///etc/passwd", 80, nullptr, 0, "Only http URLs can be fetched, not 'file'"},
        UrlCase{"http://host:port/a", 80, nullptr, 0, "Invalid URL"},
        UrlCase{"http://host:70000/a", 80, nullptr, 0, "Invalid URL"},
        UrlCase{"http://host/a b", 80, nullptr, 0, "Invalid URL"},
        UrlCase{"http://host/a\r\nX: y", 80, nullptr, 0, "Invalid URL"}));

// The URL is rejected before any connection attempt, so the owner receives no notification at all.
TEST(HttpClient, UrlErrorsComeBeforeAnyConnection) {
    Recorder owner;
    HttpClient client(owner);
    EXPECT_EQ(GetError(client, "https://www.example.com/"), "HTTP Secure Socket is not supported");
    EXPECT_TRUE(owner.Events.empty());
}

} // namespace
