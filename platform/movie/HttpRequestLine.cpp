/*
 * Parses and decodes the path of an HTTP GET request head, refusing anything it cannot read
 * plainly.
 */
#include "platform/movie/HttpRequestLine.h"

#include <algorithm>

namespace plat {

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::string> GetRequestPath(std::string_view head) {
    // Only a complete head, one that has reached its blank line, is parsed.
    if (head.size() > kMaxRequestHead || head.find("\r\n\r\n") == std::string_view::npos) return std::nullopt;
    const std::string_view line = head.substr(0, head.find("\r\n"));
    if (line.substr(0, 4) != "GET ") return std::nullopt;
    const std::string_view rest = line.substr(4);
    const size_t space = rest.find(' ');
    if (space == std::string_view::npos || rest.substr(space + 1).substr(0, 7) != "HTTP/1.")
        return std::nullopt;
    std::string_view target = rest.substr(0, space);
    // Query and fragment go before decoding, so an escaped %3F stays in the path.
    target = target.substr(0, target.find_first_of("?#"));
    if (target.empty() || target[0] != '/') return std::nullopt;
    std::string path;
    for (size_t i = 0; i < target.size(); ++i) {
        char c = target[i];
        if (c == '%') {
            // Two hex digits must follow: "/%4" ends too soon and is refused.
            if (i + 2 >= target.size()) return std::nullopt;
            const int hi = Hex(target[i + 1]), lo = Hex(target[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            c = char(hi * 16 + lo);
            i += 2;
        }
        // Checked after decoding, so %00 and %5C are refused as well.
        if (c == '\0' || c == '\\') return std::nullopt;
        path += c;
    }
    // Every segment is checked, so no spelling of a parent folder gets through.
    size_t start = 0;
    // Running up to the size includes the last segment: "/a/%2E%2E" decodes to "/a/.." and is
    // refused, while "..." passes.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") return std::nullopt;
        start = end + 1;
    }
    return path;
}

} // namespace plat
