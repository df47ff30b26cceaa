/*
 * Converts floats, date-times, currency amounts and integers to and from text, following the C
 * library's current locale. Numbers swap '.' for the locale's decimal separator on the way out and
 * back on the way in, so the parsing itself always works on the C form through std::from_chars. A
 * date-time is a double of days since 30 December 1899, with the time of day as the fraction; it
 * is written and read with the locale's nl_langinfo date and time patterns. A currency amount is
 * an int64 of ten-thousandths, handled only with integer arithmetic.
 */
#include "engine/store/RegionalFormat.h"

#include "brindlewood/EngineError.h"

#include <charconv>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstring>
#include <ctime>
#include <langinfo.h>

namespace somnex {

namespace {

// The locale is read on every call, so a later setlocale changes every conversion. A missing or
// empty separator counts as ".".
std::string decimalSeparator() {
    const lconv* lc = std::localeconv();
    return lc && lc->decimal_point && *lc->decimal_point ? lc->decimal_point : ".";
}

EngineError invalidFloat(const std::string& text) {
    return EngineError("'" + text + "' is not a valid floating point value");
}

// Replaces the regional separator by '.', refusing text that already holds a '.' elsewhere.
bool toCNumber(const std::string& text, std::string& out) {
    // With separator ",", "3,5" becomes "3.5", and "3.5" is refused. Only the first separator is
    // replaced, so "1,2,3" becomes "1.2,3" and fails later when it is parsed.
    std::string sep = decimalSeparator();
    out = text;
    if (sep == ".") return true;
    if (out.find('.') != std::string::npos) return false;
    if (auto at = out.find(sep); at != std::string::npos) out.replace(at, sep.size(), ".");
    return true;
}

namespace chr = std::chrono;

// The day count of a date value starts on 30 December 1899.
constexpr chr::sys_days kEpoch = chr::year{1899} / chr::December / 30;

std::string dateFormat() {
    // A two-digit year would lose the century, so the short date always carries four digits.
    std::string f = nl_langinfo(D_FMT);
    // Each "%y" becomes "%Y": "%m/%d/%y" turns into "%m/%d/%Y".
    for (size_t at = 0; (at = f.find("%y", at)) != std::string::npos; at += 2) f[at + 1] = 'Y';
    return f;
}

std::string timeFormat() {
    return nl_langinfo(T_FMT);
}

} // namespace

// to_chars gives the shortest text that reads back as the same double: 0.5 becomes "0.5", then
// "0,5" with a comma separator. Exponent forms such as "1e+20" have no '.' and are left as they
// are.
std::string FloatToStr(double value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, r.ptr);
    if (auto at = s.find('.'); at != std::string::npos) s.replace(at, 1, decimalSeparator());
    return s;
}

// from_chars does not accept a leading '+', so it is skipped, and "+-1" is refused outright. Empty
// text, a bad number and trailing characters all throw: "+2,5" reads as 2.5 with a comma
// separator.
double StrToFloat(const std::string& text) {
    std::string c;
    if (!toCNumber(text, c) || c.empty()) throw invalidFloat(text);
    const char* begin = c.data() + (c[0] == '+' ? 1 : 0);
    if (begin != c.data() && c.size() > 1 && c[1] == '-') throw invalidFloat(text);
    double v = 0;
    auto r = std::from_chars(begin, c.data() + c.size(), v);
    if (r.ec != std::errc() || r.ptr != c.data() + c.size()) throw invalidFloat(text);
    return v;
}

// The day count comes from the whole part, and the time from the fraction rounded to milliseconds.
// A fraction that rounds up to a whole day is held at 23:59:59.999 rather than spilling into the
// next date. Example: 1.25 gives 31 December 1899 at 06:00:00. For -1.25 the whole part -1 gives
// 29 December, and the 0.25 gives 06:00.
std::string DateTimeToStr(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 2958466.0) throw invalidFloat(FloatToStr(value));
    double whole = std::trunc(value);
    int64_t ms = std::llround(std::fabs(value - whole) * 86400000.0);
    if (ms >= 86400000) ms = 86400000 - 1;
    const chr::year_month_day ymd{kEpoch + chr::days{static_cast<int64_t>(whole)}};
    std::tm tm{};
    tm.tm_year = int(ymd.year()) - 1900;
    tm.tm_mon = static_cast<int>(unsigned(ymd.month())) - 1;
    tm.tm_mday = static_cast<int>(unsigned(ymd.day()));
    tm.tm_hour = static_cast<int>(ms / 3600000);
    tm.tm_min = static_cast<int>(ms / 60000 % 60);
    tm.tm_sec = static_cast<int>(ms / 1000 % 60);
    std::string fmt = dateFormat() + " " + timeFormat();
    char buf[128];
    // strftime returns 0 when the text does not fit, which gives an empty string.
    size_t n = std::strftime(buf, sizeof buf, fmt.c_str(), &tm);
    return std::string(buf, n);
}

// Tries the date and time pattern first, then the date alone, which gives midnight; either way the
// whole text must be used up.
double StrToDateTime(const std::string& text) {
    auto parse = [&](const std::string& fmt, std::tm& tm) {
        tm = std::tm{};
        const char* end = strptime(text.c_str(), fmt.c_str(), &tm);
        return end && *end == '\0';
    };
    std::tm tm{};
    if (!parse(dateFormat() + " " + timeFormat(), tm) && !parse(dateFormat(), tm))
        throw EngineError("'" + text + "' is not a valid date and time");
    // A day past the month's end (31 February) counts on into the next month.
    const chr::sys_days day = chr::year{tm.tm_year + 1900} /
                              chr::month{static_cast<unsigned>(tm.tm_mon + 1)} /
                              chr::day{static_cast<unsigned>(tm.tm_mday)};
    const int64_t days = (day - kEpoch).count();
    // 12:00:00 gives 0.5. For 29 December 1899 at 06:00, days is -1 and time is 0.25, so the
    // result is -1.25, the same value DateTimeToStr reads back.
    double time = (tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec) / 86400.0;
    // Before the epoch the day count is negative but the time still counts forward.
    return days < 0 ? static_cast<double>(days) - time : static_cast<double>(days) + time;
}

// The magnitude is taken through unsigned arithmetic, so INT64_MIN works too. Adding 10000 pads
// the fraction to four digits before trailing zeros are dropped. 15000 gives "1" and "5000", which
// trims to "1.5"; 5 gives "10005", so "0.0005"; -12345 gives "-1.2345".
std::string CurrToStr(int64_t value) {
    uint64_t mag = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string s = value < 0 ? "-" : "";
    s += std::to_string(mag / 10000);
    if (uint64_t frac = mag % 10000) {
        std::string digits = std::to_string(frac + 10000).substr(1);
        while (digits.back() == '0') digits.pop_back();
        s += decimalSeparator() + digits;
    }
    return s;
}

// Takes an optional sign, whole digits, then '.' and at most four fraction digits. There must be
// at least one digit, so ".5" and "5." are accepted but "." is not. "1.5" scales its fraction 5 to
// 5000, which gives 15000.
int64_t StrToCurr(const std::string& text) {
    std::string c;
    if (!toCNumber(text, c)) throw invalidFloat(text);
    size_t at = 0;
    bool negative = false;
    if (at < c.size() && (c[at] == '-' || c[at] == '+')) negative = c[at++] == '-';
    uint64_t whole = 0, frac = 0;
    int wholeDigits = 0, fracDigits = 0;
    for (; at < c.size() && c[at] >= '0' && c[at] <= '9'; ++at, ++wholeDigits) {
        whole = whole * 10 + static_cast<uint64_t>(c[at] - '0');
        // Checking after each digit keeps whole small enough that the next multiply by 10, and the
        // later multiply by 10000, cannot overflow uint64_t.
        if (whole > 922337203685477ull) throw invalidFloat(text);
    }
    if (at < c.size() && c[at] == '.') {
        for (++at; at < c.size() && c[at] >= '0' && c[at] <= '9'; ++at, ++fracDigits) {
            if (fracDigits == 4) throw invalidFloat(text);
            frac = frac * 10 + static_cast<uint64_t>(c[at] - '0');
        }
    }
    if (at != c.size() || wholeDigits + fracDigits == 0) throw invalidFloat(text);
    for (int i = fracDigits; i < 4; ++i) frac *= 10;
    uint64_t mag = whole * 10000 + frac;
    // Allows a magnitude one above INT64_MAX only when negative, so the most negative amount can
    // be read, and 0 - mag then gives INT64_MIN.
    if (mag > uint64_t(INT64_MAX) + (negative ? 1 : 0)) throw invalidFloat(text);
    return negative ? static_cast<int64_t>(0 - mag) : static_cast<int64_t>(mag);
}

// Ignores the locale. A leading '+' is skipped, but "+-1" keeps its '+', so from_chars fails on
// it. Values outside the int32_t range throw as well.
int32_t StrToInt(const std::string& text) {
    const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    if (begin != text.data() && text.size() > 1 && text[1] == '-') begin = text.data(); // "+-1" is no integer
    int32_t v = 0;
    auto r = std::from_chars(begin, text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
        throw EngineError("'" + text + "' is not a valid integer value");
    return v;
}

} // namespace somnex
