#include "notifier/core/NotifierDate.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace heraldex {

namespace {
namespace chr = std::chrono;

// The day count of a date value starts on 30 December 1899.
constexpr chr::sys_days kEpoch = chr::year{1899} / chr::December / 30;

chr::sys_days CivilDay(int year, int month, int day) {
    // A day past the month's end counts on into the next month, as sys_days does for it.
    return chr::year{year} / chr::month{unsigned(month)} / chr::day{unsigned(day)};
}
} // namespace

TDateTime SystemNow() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    double day = double((CivilDay(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) - kEpoch).count());
    return day + (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

TDateTime EncodeDate(int year, int month, int day) {
    return double((CivilDay(year, month, day) - kEpoch).count());
}

std::string FormatDate(TDateTime value) {
    // Out-of-range values (and NaN) print as the epoch rather than overflowing.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6) value = 0;
    // Before the epoch the fraction still counts forward from the day: -1.25 is 29 December 1899, 6:00.
    const chr::year_month_day ymd{kEpoch + chr::days{int64_t(std::trunc(value))}};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()));
    return text;
}

std::string TodayText(const NowFunction& now) {
    return FormatDate(now());
}

} // namespace heraldex
