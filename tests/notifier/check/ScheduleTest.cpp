// When a check is due: the schedule table, calendar boundaries, odd stored dates, and the
// confirmation box with the settings read from the store.
#include "notifier/check/UpdateSchedule.h"
#include "notifier/core/Unit_WhatsNewCommFun.h"
#include "tests/notifier/check/BoxRecorder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

using namespace heraldex;
using heraldex::test::Box;
using heraldex::test::BoxRecorder;

// A fixed "today" at midnight keeps every row's day difference the same whenever the suite runs;
// TDateTime counts days, so kToday - 7 is exactly one week earlier and kToday - 6.5 is half a day
// short of it.
const TDateTime kToday = EncodeDate(2026, 3, 1);

// One row of the schedule table: the stored update type, the stored date of the last check, and
// whether IsCheckDue must call a check due on kToday.
struct DueCase {
    const char* Name;
    int32_t UpdateType;
    TDateTime LastCheck;
    bool Due;
};

// Prints only the row's name, so a failing row is reported by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const DueCase& c) {
    return os << c.Name;
}

class Schedule : public ::testing::TestWithParam<DueCase> {};

// Only the type and the last date are set, so the verdict depends on those two fields alone while
// the rest of TUpdateParam keeps its defaults.
TEST_P(Schedule, DecidesByTypeAndDaysSinceTheLastCheck) {
    TUpdateParam p;
    p.UpdateType = GetParam().UpdateType;
    p.LastUpdateDate = GetParam().LastCheck;
    EXPECT_EQ(IsCheckDue(p, kToday), GetParam().Due);
}

// A NaN last date stands for a stored date that cannot be read; the table expects it to make a
// monthly check due.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Types as the rows use them: 0 is due at every start, 1 after seven or more days, 2 after thirty
// or more, and 3, 7 or -1 are never due. A last check in the future makes types 1 and 2 due at
// once rather than waiting, but not type 3. The last argument turns each row's Name into its test
// name.
INSTANTIATE_TEST_SUITE_P(
    Table, Schedule,
    ::testing::Values(
        DueCase{"EveryStartToday", 0, kToday, true}, DueCase{"EveryStartFuture", 0, kToday + 100, true},
        DueCase{"WeeklySameDay", 1, kToday, false}, DueCase{"WeeklySixAndAHalfDays", 1, kToday - 6.5, false},
        DueCase{"WeeklySevenDays", 1, kToday - 7, true},
        // 22 February to 1 March across the month end is exactly a week; the 23rd is six days.
        DueCase{"WeeklyAcrossMonthEnd", 1, EncodeDate(2026, 2, 22), true},
        DueCase{"WeeklyOneDayShort", 1, EncodeDate(2026, 2, 23), false},
        // A check late in the evening of the 22nd is less than 7.0 days before midnight of the 1st.
        DueCase{"WeeklyCheckedInTheEvening", 1, EncodeDate(2026, 2, 22) + 0.9, false},
        DueCase{"MonthlyThirtyDays", 2, EncodeDate(2026, 1, 30), true},
        DueCase{"MonthlyTwentyNineDays", 2, EncodeDate(2026, 1, 31), false},
        DueCase{"MonthlyDefaultDate", 2, 36526.0, true}, DueCase{"ManuallyNever", 3, 36526.0, false},
        DueCase{"UnknownTypeNever", 7, 36526.0, false}, DueCase{"NegativeTypeNever", -1, 36526.0, false},
        DueCase{"WeeklyLastCheckInTheFuture", 1, kToday + 1, true},
        DueCase{"MonthlyLastCheckYearsAhead", 2, EncodeDate(2099, 1, 1), true},
        DueCase{"MonthlyUnreadableDate", 2, kNaN, true}, DueCase{"ManuallyFutureDate", 3, kToday + 1, false}),
    [](const auto& info) { return std::string(info.param.Name); });

class TimeToCheck : public ::testing::Test {
protected:
    somnex::test::TempFolder dir;
    // The clock reads kToday + 0.75, the evening of the fixed day, and the settings live in a
    // registry file inside the temporary folder, so tests never touch a real profile.
    TCheckEnvironment env{[] { return kToday + 0.75; }, dir / "registry.db", {}, {}, {}};

    // Writes one product's settings through SaveUpdateParam; TUpdateParam's braces take the last
    // date, the type and the confirm flag in that order.
    void Store(int32_t type, bool confirm, TDateTime last) {
        SaveUpdateParam("Pictavio", TUpdateParam{last, type, confirm}, env.Store);
    }
};

// With nothing stored, the defaults make a check due with confirmation on, so exactly one
// OK/Cancel question is asked; the recorder answers OK.
TEST_F(TimeToCheck, FreshProfileAsksAndOkMeansDue) {
    BoxRecorder boxes(plat::IDOK);
    EXPECT_TRUE(IsTimeToCheck("Pictavio", env));
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0],
              (Box{"Auto-Update", "Pictavio is about to check for updates to Brindlewood Web Services.",
                   plat::MB_OKCANCEL | plat::MB_ICONQUESTION}));
}

// Ten days after a weekly check a check is due, but Cancel makes IsTimeToCheck false; the stored
// date must still read kToday - 10, so declining the box records no check.
TEST_F(TimeToCheck, CancelMeansNotDueAndNothingIsWritten) {
    Store(1, true, kToday - 10);
    BoxRecorder boxes(plat::IDCANCEL);
    EXPECT_FALSE(IsTimeToCheck("Pictavio", env));
    EXPECT_EQ(boxes.Boxes.size(), 1u);
    TUpdateParam p;
    ReadUpdateParam("Pictavio", p, env.Store);
    EXPECT_EQ(p.LastUpdateDate, kToday - 10);
}

// Type 0 is due at every start; with confirm off the answer comes without any box, so the recorder
// needs no preset reply.
TEST_F(TimeToCheck, WithoutConfirmationNoBoxIsShown) {
    Store(0, false, kToday);
    BoxRecorder boxes;
    EXPECT_TRUE(IsTimeToCheck("Pictavio", env));
    EXPECT_TRUE(boxes.Boxes.empty());
}

// Three days after a monthly check nothing is due, and no box is shown when no check is due.
TEST_F(TimeToCheck, NotDueAsksNothing) {
    Store(2, true, kToday - 3);
    BoxRecorder boxes;
    EXPECT_FALSE(IsTimeToCheck("Pictavio", env));
    EXPECT_TRUE(boxes.Boxes.empty());
}

// A text value where the type should be a number; the braces close the registry handle before
// IsTimeToCheck reads the store, which then behaves as for a fresh profile and asks.
TEST_F(TimeToCheck, UnreadableSettingsCountAsAFreshProfile) {
    {
        plat::Registry reg(plat::HKEY_CURRENT_USER, env.Store);
        reg.OpenKey(std::string(kUpdateKey) + "Pictavio\\", true);
        reg.WriteString("UpdateType", "weekly");
    }
    BoxRecorder boxes(plat::IDOK);
    EXPECT_TRUE(IsTimeToCheck("Pictavio", env));
    EXPECT_EQ(boxes.Boxes.size(), 1u);
}

} // namespace
