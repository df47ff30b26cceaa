/*
 * Checks the mouse measure's movement test. A new point counts as a move only when it lies more
 * than 15 pixels from the noted point along x or along y, and only then does it become the noted
 * point. The rule is checked in two ways: through PointMoved with explicit coordinates, and
 * through CursorMoved, which reads the fake display's cursor. The remaining tests show that
 * coordinates a full 32-bit range apart still count as far apart. They also show that noting the
 * cursor after every small step keeps a long slow drag from ever counting.
 */
#include "engine/preview/MousePointMeasure.h"
#include "platform/display/FakeDisplay.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using somnex::TMousePointMeasure;

// One case: the offset from the noted point and whether it should count as a move.
struct Jump {
    int32_t dx, dy;
    bool moved;
};

// Lets googletest print a case in failure messages as (dx, dy) instead of raw bytes.
void PrintTo(const Jump& j, std::ostream* os) {
    *os << "(" << j.dx << ", " << j.dy << ")";
}

class Threshold : public testing::TestWithParam<Jump> {};

// Each jump from an origin at zero and from one left of and above the screen's origin.
TEST_P(Threshold, MovesOnlyBeyondFifteenPixels) {
    const Jump j = GetParam();
    // The second origin lies left of and above the screen's origin, so every offset is also
    // checked in negative coordinates.
    for (plat::ScreenPoint origin : {plat::ScreenPoint{0, 0}, plat::ScreenPoint{-1000, -20}}) {
        plat::FakeDisplay display;
        TMousePointMeasure m(display);
        m.SetPoint(origin.X, origin.Y);
        plat::ScreenPoint to{origin.X + j.dx, origin.Y + j.dy};
        EXPECT_EQ(m.PointMoved(to.X, to.Y), j.moved) << origin.X << "," << origin.Y;
        // A jump that does not count leaves the noted point at the origin.
        EXPECT_EQ(m.Point(), j.moved ? to : origin);

        // The same jump through the cursor: the display's cursor is moved to the target, the point
        // is reset to the origin, and CursorMoved compares the two.
        display.MoveCursor(to);
        m.SetPoint(origin.X, origin.Y);
        EXPECT_EQ(m.CursorMoved(), j.moved);
    }
}

// Cases sit on both sides of the limit on each axis and in each direction: 15 is still no move and
// 16 is. A diagonal of 15 on both axes stays no move, so the distance is not taken along the
// diagonal.
INSTANTIATE_TEST_SUITE_P(Jumps, Threshold,
                         testing::Values(Jump{14, 0, false}, Jump{15, 0, false}, Jump{16, 0, true},
                                         Jump{-14, 0, false}, Jump{-15, 0, false}, Jump{-16, 0, true},
                                         Jump{0, 14, false}, Jump{0, 15, false}, Jump{0, 16, true},
                                         Jump{0, -15, false}, Jump{0, -16, true}, Jump{15, 15, false},
                                         Jump{-15, 15, false}, Jump{16, -1, true}, Jump{0, 0, false}),
                         [](const testing::TestParamInfo<Jump>& i) {
                             // Test names may not hold a minus sign, so negatives are written with
                             // m: Jump{-16, 0} is named dxm16_dy0.
                             auto n = [](int32_t v) {
                                 return (v < 0 ? "m" : "") + std::to_string(v < 0 ? -v : v);
                             };
                             return "dx" + n(i.param.dx) + "_dy" + n(i.param.dy);
                         });

TEST(MouseMeasure, FarApartCoordinatesDoNotWrapAround) {
    plat::FakeDisplay display;
    TMousePointMeasure m(display);
    // From INT32_MIN to INT32_MAX the x difference is 2^32 - 1, more than int32_t holds, and it
    // must still count. The repeat counts nothing because the point was taken, and then the y jump
    // counts.
    m.SetPoint(INT32_MIN, INT32_MIN);
    EXPECT_TRUE(m.PointMoved(INT32_MAX, INT32_MIN));
    EXPECT_FALSE(m.PointMoved(INT32_MAX, INT32_MIN));
    EXPECT_TRUE(m.PointMoved(INT32_MAX, INT32_MAX));
}

// How the player uses it: noting the cursor after every event that was not a move, a slow drag
// never counts, while one quick jump does.
TEST(MouseMeasure, SlowDragNeverCountsOneJumpDoes) {
    plat::FakeDisplay display;
    TMousePointMeasure m(display);
    // Each step moves 10 pixels on both axes from the last noted position, under the limit. None
    // counts, even though the cursor ends 1000 pixels away on each axis.
    m.NoteCursorPos();
    for (int i = 1; i <= 100; ++i) {
        display.MoveCursor({10 * i, -10 * i});
        ASSERT_FALSE(m.CursorMoved()) << i;
        m.NoteCursorPos();
    }
    // From the last noted (1000, -1000) this is 16 pixels on y, so it counts and becomes the
    // point.
    display.MoveCursor({1000, -1016});
    EXPECT_TRUE(m.CursorMoved());
    EXPECT_EQ(m.Point(), (plat::ScreenPoint{1000, -1016}));
}

} // namespace
