/*
 * Splits a URL into the host, port and path the HTTP client connects with, raising HttpError for
 * empty input, blanks or control characters, https, other named schemes, a missing host or a bad
 * port. The port starts from the caller's configured value, becomes 80 for an http scheme, and an
 * explicit ":port" overrides both.
 */
#include "platform/net/HttpUrl.h"

#include "platform/net/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace plat {

namespace {

// Folds only to compare the scheme; taking each byte as unsigned char keeps tolower defined for
// bytes above 127.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// An empty string fails, so "host:" with nothing after the colon is refused as a port.
bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

} // namespace

std::string HttpTarget::Url() const {
    return "http://" + Host + (Port == 80 ? "" : ":" + std::to_string(Port)) + Path;
}

HttpTarget ParseHttpUrl(const std::string& Url, int ConfiguredPort) {
    if (Url.empty()) throw HttpError("Empty URL");
    // Blanks and control characters would change the request line; curl would refuse them too.
    if (std::any_of(Url.begin(), Url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; }))
        throw HttpError("Invalid URL");

    HttpTarget t;
    t.Port = ConfiguredPort;
    // The first colon anywhere is taken as the scheme's end, so for "host:81/x" the scheme is
    // "host", which is neither https nor http and fails the "://" test below.
    size_t colon = Url.find(':');
    std::string scheme = colon == std::string::npos ? "" : Lower(Url.substr(0, colon));
    if (scheme == "https") throw HttpError("HTTP Secure Socket is not supported");
    if (scheme == "http") t.Port = 80;
    // "host:81/x" has no scheme, "ftp://host/x" has one the client does not speak.
    bool named = colon != std::string::npos && colon > 0 && Url.compare(colon, 3, "://") == 0 &&
                 std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
                     return std::isalnum(c) || c == '+' || c == '-' || c == '.';
                 });
    if (named && scheme != "http") throw HttpError("Only http URLs can be fetched, not '" + scheme + "'");

    size_t slashes = Url.find("//");
    // Without a "//" the host starts at offset 0.
    size_t hostStart = slashes == std::string::npos ? 0 : slashes + 2;
    size_t pathStart = Url.find('/', hostStart);
    std::string authority =
        Url.substr(hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
    t.Path = pathStart == std::string::npos ? "/" : Url.substr(pathStart);

    // Example: authority "h:8080" gives Host "h" and port text "8080"; with no colon, substr(0,
    // npos) takes the whole authority as the host.
    size_t portColon = authority.find(':');
    t.Host = authority.substr(0, portColon);
    if (portColon != std::string::npos) {
        std::string port = authority.substr(portColon + 1);
        // The length check runs before stoi so a long digit string cannot overflow int; "0" and
        // values above 65535 are refused.
        if (!AllDigits(port) || port.size() > 5 || std::stoi(port) == 0 || std::stoi(port) > 65535)
            throw HttpError("Invalid URL");
        t.Port = std::stoi(port);
    }
    if (t.Host.empty()) throw HttpError("Null Remote Address");
    // Catches a bad ConfiguredPort, which a URL without a scheme or ":port" keeps unchanged.
    if (t.Port <= 0 || t.Port > 65535) throw HttpError("Invalid URL");
    return t;
}

} // namespace plat
