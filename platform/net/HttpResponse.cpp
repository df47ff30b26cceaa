/*
 * Judges a response as it arrives. ClassifyStatus maps the final code to success or failure,
 * HttpFraming vets each header line, and HttpBody collects body bytes up to a fixed cap.
 */
#include "platform/net/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace plat {

// For example, 200 gives Success, while 301, 404 and 500 give Failure.
HttpOutcome ClassifyStatus(long Status) {
    return Status >= 200 && Status < 299 ? HttpOutcome::Success : HttpOutcome::Failure;
}

namespace {

// The trailing whitespace removed here includes the CR and LF that end each header line.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool NameIs(std::string_view name, std::string_view want) {
    return name.size() == want.size() &&
           std::equal(name.begin(), name.end(), want.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

std::string HttpFraming::Check(std::string_view Line) {
    // Every response in a redirect chain begins with a status line, so its Content-Length is
    // compared only with lengths in the same response.
    if (Line.starts_with("HTTP/")) {
        length_.clear();
        return "";
    }
    size_t colon = Line.find(':');
    if (colon == std::string_view::npos) return "";
    std::string_view name = Trim(Line.substr(0, colon));
    std::string_view value = Trim(Line.substr(colon + 1));
    if (NameIs(name, "Location")) {
        location_ = std::string(value.substr(0, 2048));
    } else if (NameIs(name, "Transfer-Encoding")) {
        if (!NameIs(value, "identity"))
            return "The server sent its answer in chunks, which HTTP/1.0 does not allow";
    } else if (NameIs(name, "Content-Length")) {
        if (value.empty() || value.size() > 18 ||
            !std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }))
            return "The server's answer has an invalid length";
        // Leading zeros do not make a different length.
        std::string_view digits = value.substr(std::min(value.find_first_not_of('0'), value.size() - 1));
        // Once zeros are trimmed, "0042" and "42" are the same length, and "000" keeps its last
        // zero and becomes "0". A repeated equal length passes.
        if (!length_.empty() && length_ != digits) return "The server's answer gives two different lengths";
        length_ = std::string(digits);
    }
    return "";
}

bool HttpBody::Append(std::string_view Data) {
    // The check compares against the remaining room so the sum cannot wrap. With a cap of 10 and 8
    // bytes held, 3 more bytes are refused whole, and every later Append fails until Clear.
    if (overflowed_ || Data.size() > cap_ - text_.size()) {
        overflowed_ = true;
        return false;
    }
    text_.append(Data);
    return true;
}

void HttpBody::Clear() {
    text_.clear();
    overflowed_ = false;
}

} // namespace plat
