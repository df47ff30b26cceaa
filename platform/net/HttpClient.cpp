/*
 * Runs one HTTP/1.0 GET through libcurl's multi interface on the caller's thread. Get sets up the
 * client's single easy handle, attaches it to the multi handle, and loops over perform, a short
 * poll and ProcessMessages until the transfer ends or a time limit is hit. The callbacks only
 * record into a Progress on Get's stack: body bytes go into the HttpBody, header lines into
 * HttpFraming, and the connection and last activity into flags and times. After the loop, Get
 * turns what was recorded into an owner notification, an HttpError, or both.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/HttpUrl.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>

namespace plat {

namespace {

using Clock = HttpClient::Clock;

// libcurl's global setup has to run once per process before any handle is made, and call_once
// keeps it to a single run.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the callbacks see; they only record, the loop in Get acts.
struct Progress {
    // now refers to the client's Now, so a Progress lives only as long as the Get that made it.
    // lastActivity starts at construction, so the idle limit counts from there until the first
    // callback.
    Progress(HttpBody* b, const std::function<Clock::time_point()>& n) : body(b), now(n) {}
    HttpBody* body;
    const std::function<Clock::time_point()>& now;
    bool connected = false;
    Clock::time_point lastActivity = now();
    HttpFraming framing;
    std::string refused; // why the headers ended the transfer
};

// Returning less than size*count makes libcurl end the transfer with CURLE_WRITE_ERROR. That
// happens once the body would pass its cap, and Get then finds body_.Overflowed() set.
size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* p = static_cast<Progress*>(user);
    p->lastActivity = p->now();
    return p->body->Append({data, size * count}) ? size * count : 0;
}

// This runs for each header line, including the status line of every response in a redirect chain.
// A refusal stops the transfer the same way OnData does, and Get throws the reason before it looks
// at libcurl's code.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* p = static_cast<Progress*>(user);
    p->lastActivity = p->now();
    p->refused = p->framing.Check({data, size * count});
    return p->refused.empty() ? size * count : 0;
}

// libcurl calls this once the connection is made and before the request goes out. It marks that
// point so Get can send OnConnect and tell a connect timeout from a stalled transfer.
int OnConnected(void* user, char*, char*, int, int) {
    auto* p = static_cast<Progress*>(user);
    p->connected = true;
    p->lastActivity = p->now();
    return CURL_PREREQFUNC_OK;
}

// The value is rounded up: 1500 ms gives 2 seconds, and 1000 ms gives 1 second.
std::string SecondsText(int ms) {
    int s = (ms + 999) / 1000;
    return std::to_string(s) + (s == 1 ? " second" : " seconds");
}

struct HeaderList {
    curl_slist* list = nullptr;
    void Add(const char* line) { list = curl_slist_append(list, line); }
    ~HeaderList() { curl_slist_free_all(list); }
};

} // namespace

struct HttpClient::Handles {
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    Handles() {
        GlobalInit();
        easy = curl_easy_init();
        multi = curl_multi_init();
        // If either init fails, Release frees the handle that did succeed before the throw,
        // because no destructor runs for a constructor that throws.
        if (!easy || !multi) {
            Release();
            throw HttpError("Out of memory for the HTTP client");
        }
    }
    ~Handles() { Release(); }
    void Release() {
        if (multi) curl_multi_cleanup(multi);
        if (easy) curl_easy_cleanup(easy);
        multi = nullptr;
        easy = nullptr;
    }
};

HttpClient::HttpClient(HttpClientEvents& Owner) : owner_(Owner), handles_(std::make_unique<Handles>()) {}

HttpClient::~HttpClient() = default;

// A nested Get, made from ProcessMessages or from an owner notification, finds busy_ set and
// throws. The URL is parsed before the guard, so a bad URL leaves the client not busy.
void HttpClient::Get(const std::string& Url) {
    if (busy_) throw HttpError("The HTTP client is busy");
    HttpTarget target = ParseHttpUrl(Url, Port);
    struct BusyGuard {
        bool& b;
        explicit BusyGuard(bool& f) : b(f) { b = true; }
        ~BusyGuard() { b = false; }
    } busy(busy_);

    body_ = HttpBody(MaxBodySize);
    status_ = 0;
    Progress progress(&body_, Now);
    const Clock::time_point start = Now();
    CURL* e = handles_->easy;
    // The reset drops the previous Get's options, whose callback data pointed into that call's
    // stack frame, while the handle's cookie store survives.
    curl_easy_reset(e);
    std::string url = target.Url();
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Redirects are followed a bounded number of times; 300 without a usable Location, 304 and
    // the rest end as failures (see ClassifyStatus).
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, MaxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(MaxRedirects));
    curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");
    // A declared length above the cap fails at once with CURLE_FILESIZE_EXCEEDED, and a body sent
    // without a length is stopped by OnData instead.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(MaxBodySize));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(TimeOut));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &progress);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &progress);
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, OnConnected);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, &progress);

    // This is declared before attached, so the list is freed only after the handle has left the
    // multi handle.
    HeaderList headers;
    std::string proxy;
    if (!Proxy.empty()) {
        proxy = "http://" + Proxy + ":" + std::to_string(ProxyPort);
        headers.Add("Proxy-Connection: Keep-Alive");
    }
    headers.Add("Accept: www/source, text/html, video/mpeg, image/jpeg, image/x-tiff");
    headers.Add("Accept: image/x-rgb, image/x-xbm, image/gif, */*, application/postscript");
    headers.Add("Content-type: application/x-www-form-urlencoded");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.list);
    // An empty proxy also keeps the environment's http_proxy out of the notifier's settings.
    curl_easy_setopt(e, CURLOPT_PROXY, proxy.c_str());
    curl_easy_setopt(e, CURLOPT_NOPROXY, NoProxy.c_str());
    if (!proxy.empty() && !UserId.empty()) {
        curl_easy_setopt(e, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, UserId.c_str());
        curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, Password.c_str());
    }

    CURLM* m = handles_->multi;
    if (curl_multi_add_handle(m, e) != CURLM_OK) throw HttpError("The HTTP client cannot start");
    // The handle is detached on every exit, normal or thrown, so the next Get can add it again.
    struct Attached {
        CURLM* m;
        CURL* e;
        ~Attached() { curl_multi_remove_handle(m, e); }
    } attached{m, e};

    bool notifiedConnect = false;
    bool idle = false;
    bool overdue = false;
    for (;;) {
        int running = 0;
        curl_multi_perform(m, &running);
        if (progress.connected && !notifiedConnect) {
            notifiedConnect = true;
            owner_.OnConnect();
        }
        if (!running) break;
        const Clock::time_point now = Now();
        // The overall limit is checked first, so a server that trickles bytes still ends at
        // OverallTimeOut, which is 60000 ms by default.
        if (now - start >= std::chrono::milliseconds(OverallTimeOut)) {
            overdue = true;
            break;
        }
        // Every data, header or connect callback restarts this count.
        if (now - progress.lastActivity > std::chrono::milliseconds(TimeOut)) {
            idle = true;
            break;
        }
        // Short waits on the socket while connecting, a little longer once data flows.
        curl_multi_poll(m, nullptr, 0, progress.connected ? 10 : 2, nullptr);
        if (ProcessMessages) ProcessMessages();
    }

    CURLcode result = CURLE_OK;
    // The done message is read only when libcurl finished by itself. An abandoned transfer has no
    // result and is detached by the guard.
    if (!idle && !overdue) {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m, &left))
            if (msg->msg == CURLMSG_DONE) result = msg->data.result;
    }
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status_);

    bool connected = progress.connected;
    if (overdue) throw HttpError("The download did not end within " + SecondsText(OverallTimeOut));
    if (!progress.refused.empty()) throw HttpError(progress.refused);
    // Silence after connecting is a stalled transfer and gets no owner notification. Before
    // connecting, a zero lookup time with no proxy means the name lookup never finished. Any other
    // case counts as a failed connection.
    if (idle || result == CURLE_OPERATION_TIMEDOUT) {
        if (connected) throw HttpError("Socket capture aborted");
        curl_off_t lookup = 0;
        curl_easy_getinfo(e, CURLINFO_NAMELOOKUP_TIME_T, &lookup);
        if (lookup == 0 && Proxy.empty()) throw HttpError("Host Lookup Timed Out");
        owner_.OnConnectionFailed();
        throw HttpError("Connection Timed out");
    }
    switch (result) {
    case CURLE_OK:
        // Any complete HTTP answer, a 404 included, reaches the owner as OnSuccess or OnFailure
        // rather than as an exception.
        if (ClassifyStatus(status_) == HttpOutcome::Success)
            owner_.OnSuccess(HttpRequestKind::Get);
        else
            owner_.OnFailure(HttpRequestKind::Get);
        return;
    case CURLE_TOO_MANY_REDIRECTS:
        owner_.OnFailure(HttpRequestKind::Get);
        return;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        throw HttpError("Null Remote Address");
    case CURLE_COULDNT_CONNECT:
        owner_.OnConnectionFailed();
        throw HttpError("Connection Failed");
    case CURLE_FILESIZE_EXCEEDED:
        throw HttpError(kBodyTooLarge);
    case CURLE_WRITE_ERROR:
        if (body_.Overflowed()) throw HttpError(kBodyTooLarge);
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
        // Also what an answer without a status line (HTTP/0.9) ends in.
        if (!progress.framing.Location().empty())
            throw HttpError("Redirected to '" + progress.framing.Location() + "', which is not an http URL");
        throw HttpError("The server's answer is not valid HTTP");
    case CURLE_WEIRD_SERVER_REPLY:
        throw HttpError("The server's answer is not valid HTTP");
    case CURLE_RECV_ERROR:
        throw HttpError("The connection was reset during the transfer");
    case CURLE_GOT_NOTHING:
        throw HttpError("The server closed the connection without an answer");
    case CURLE_PARTIAL_FILE:
        throw HttpError("The server's answer ended before its announced length");
    default:
        break;
    }
    throw HttpError(curl_easy_strerror(result));
}

} // namespace plat
