/*
 * Screens a downloaded body before it may replace the local news file. WhyNotANewsFile strips a
 * byte order mark and rejects empty or binary text. It then walks the lines the way an INI reader
 * would, tracking whether it is inside an Info section and checking any UpdateDate there with
 * IsDate. The first failure returns its reason; an empty string means the body passed.
 */
#include "notifier/core/NewsBodyCheck.h"

#include <algorithm>
#include <cctype>

namespace heraldex {

namespace {

std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    // Case is folded byte by byte, so "INFO" and "info" both match "Info". Each byte is cast to
    // unsigned char first, because tolower of a negative char is undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsDate(std::string_view s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    int month = (s[5] - '0') * 10 + (s[6] - '0');
    int day = (s[8] - '0') * 10 + (s[9] - '0');
    // Only the ranges are checked: 2023-02-31 passes, while 2023-13-01 does not.
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

} // namespace

std::string_view WithoutByteOrderMark(std::string_view Body) {
    if (Body.starts_with("\xEF\xBB\xBF")) Body.remove_prefix(3);
    return Body;
}

std::string WhyNotANewsFile(std::string_view Body) {
    Body = WithoutByteOrderMark(Body);
    // Trim removes only spaces and tabs, so a body made of blanks and line ends still counts as
    // empty.
    if (Trim(Body).find_first_not_of("\r\n") == std::string_view::npos) return "the answer is empty";
    if (Body.find('\0') != std::string_view::npos) return "the answer holds binary data";

    bool inInfo = false, hasInfo = false;
    size_t lineNo = 0;
    for (size_t at = 0; at < Body.size();) {
        size_t end = Body.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = Body.size();
        std::string_view line = Trim(Body.substr(at, end - at));
        // A CRLF pair ends one line, while a lone CR or LF each end one. After the last line, at
        // goes past the size and ends the loop.
        at = end + (Body.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        ++lineNo;
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            if (close == std::string_view::npos) return "line " + std::to_string(lineNo) + " is not INI text";
            // Text after the closing bracket is ignored. Each new section resets inInfo, so keys
            // are checked only while inside an Info section.
            inInfo = SameName(Trim(line.substr(1, close - 1)), "Info");
            hasInfo = hasInfo || inInfo;
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string_view::npos || Trim(line.substr(0, eq)).empty())
            return "line " + std::to_string(lineNo) + " is not INI text";
        if (inInfo && SameName(Trim(line.substr(0, eq)), "UpdateDate")) {
            std::string_view date = Trim(line.substr(eq + 1));
            // The INI reader drops one pair of enclosing quotes.
            if (date.size() >= 2 && (date.front() == '"' || date.front() == '\'') &&
                date.back() == date.front())
                date = date.substr(1, date.size() - 2);
            if (!IsDate(date))
                return "its UpdateDate '" + std::string(date.substr(0, 40)) + "' is not a yyyy-mm-dd date";
        }
    }
    if (!hasInfo) return "it has no [Info] section";
    return "";
}

} // namespace heraldex
