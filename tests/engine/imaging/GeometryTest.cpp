/*
 * Checks the layout helpers. FitRect sizes a source into a target by a numbered mode, and
 * PlaceRect puts an object in one of nine grid cells of a container with a margin, or in a random
 * cell for position 1. CentredOffset and RandomOffset give offsets along one axis, and LongestLine
 * picks a line from a list. Random placement depends on shared state, namely the clock set with
 * SetSeedClock and the generator from TheRandom. Several expectations rest on halves rounding to
 * even.
 */
#include "brindlewood/EngineError.h"
#include "engine/core/SharedRandom.h"
#include "engine/imaging/ImgGeometry.h"

#include <gtest/gtest.h>

using namespace somnex;

namespace {

// Source width and height, target width and height, fit mode, and the rectangle FitRect must
// return.
struct FitCase {
    int32_t sw, sh, tw, th, mode;
    plat::Rect expected;
};

class FitRectTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitRectTest, GivesExactSize) {
    const FitCase& c = GetParam();
    EXPECT_EQ(FitRect(c.sw, c.sh, c.tw, c.th, c.mode), c.expected);
}

// In mode 4, a source larger than the target shrinks with its ratio kept, e.g. 1600×800 into
// 800×600 gives 800×400, and a smaller source is kept as is. Mode 2 also enlarges (5×2 becomes
// 800×320), and mode 3 fills the height and rounds the width half to even, even past the target
// width. Mode 1 returns the target and mode 0 returns the source.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitRectTest,
    testing::Values(FitCase{100, 50, 800, 600, 4, {0, 0, 100, 50}},    // smaller in both: kept
                    FitCase{1600, 800, 800, 600, 4, {0, 0, 800, 400}}, // wider: fits the width
                    FitCase{800, 1600, 800, 600, 4, {0, 0, 300, 600}}, // taller: fits the height
                    FitCase{800, 600, 800, 600, 4, {0, 0, 800, 600}},  // not strictly smaller, same ratio
                    FitCase{1600, 1200, 800, 600, 4, {0, 0, 800, 600}},
                    FitCase{400, 700, 800, 600, 4, {0, 0, 343, 600}}, // 400 - 4/7 × 100
                    FitCase{1000, 10, 800, 600, 4, {0, 0, 800, 8}},   // 10 - 200 / 100 = 8
                    FitCase{10, 3, 7, 600, 2, {0, 0, 7, 2}},          // 3 - 3 / 3.33 = 2.1
                    FitCase{5, 2, 800, 600, 2, {0, 0, 800, 320}},     // enlarging in mode 2
                    FitCase{3, 2, 10, 5, 3, {0, 0, 8, 5}},            // 3 + 1.5 × 3 = 7.5, to even
                    FitCase{5, 2, 10, 5, 3, {0, 0, 12, 5}},           // 5 + 2.5 × 3 = 12.5, to even
                    FitCase{900, 900, 1000, 100, 1, {0, 0, 1000, 100}},
                    FitCase{30, 20, 10, 10, 0, {0, 0, 30, 20}}));

// With a zero source or target height there is no aspect ratio, so FitRect throws EngineError,
// even in mode 1.
TEST(FitRect, ZeroHeightHasNoRatio) {
    EXPECT_THROW(FitRect(100, 0, 800, 600, 4), EngineError);
    EXPECT_THROW(FitRect(100, 50, 800, 0, 1), EngineError);
}

// A grid position and the expected top-left corner of the 100×50 object placed there.
struct PlaceCase {
    int32_t position;
    plat::Point topLeft;
};

class PlaceRectTest : public testing::TestWithParam<PlaceCase> {};

// 801 × 601 container, 100 × 50 object, margin 4: centre x = nearest(350.5) = 350 (to even),
// centre y = nearest(275.5) = 276 (to even), right x = 697, bottom y = 547.
TEST_P(PlaceRectTest, PutsObjectOnGrid) {
    const PlaceCase& c = GetParam();
    const plat::Rect r = PlaceRect(c.position, 801, 601, 4, 100, 50);
    EXPECT_EQ(r, (plat::Rect{c.topLeft.X, c.topLeft.Y, c.topLeft.X + 100, c.topLeft.Y + 50}));
}

// Positions 2 to 10 run left to right, then top to bottom, over a 3×3 grid. Positions 0, 11 and
// negative values all fall back to the top-left cell at the margin.
INSTANTIATE_TEST_SUITE_P(Grid, PlaceRectTest,
                         testing::Values(PlaceCase{2, {4, 4}}, PlaceCase{3, {350, 4}}, PlaceCase{4, {697, 4}},
                                         PlaceCase{5, {4, 276}}, PlaceCase{6, {350, 276}},
                                         PlaceCase{7, {697, 276}}, PlaceCase{8, {4, 547}},
                                         PlaceCase{9, {350, 547}}, PlaceCase{10, {697, 547}},
                                         PlaceCase{0, {4, 4}}, PlaceCase{11, {4, 4}}, PlaceCase{-3, {4, 4}}));

// Both halves are checked, so that truncation would fail the second case and rounding halves up
// would fail the first.
TEST(PlaceRect, CentreRoundsHalvesToEven) {
    EXPECT_EQ(PlaceRect(6, 801, 600, 4, 100, 50).Left, 350); // 350.5
    EXPECT_EQ(PlaceRect(6, 803, 600, 4, 100, 50).Left, 352); // 351.5
    EXPECT_EQ(PlaceRect(6, 600, 601, 4, 100, 50).Top, 276);  // 275.5
}

class RandomPlacement : public testing::Test {
protected:
    // Clears the fake clock after each test so later tests do not draw from it.
    void TearDown() override { SetSeedClock({}); }
};

TEST_F(RandomPlacement, PositionOneReseedsFromClockAndSkipsCellsBelowTwo) {
    // Find what the generator yields after the reseed, the way PlaceRect draws.
    SetSeedClock([] { return 12345u; });
    SharedRandom replay;
    replay.SetSeed(12345u);
    // Draws below 2 are repeated because cells start at 2.
    int32_t cell;
    do cell = replay.Random(11);
    while (cell < 2);
    const plat::Rect expected = PlaceRect(cell, 801, 601, 4, 100, 50);
    TheRandom().SetSeed(999); // reseeding must not depend on the previous state
    EXPECT_EQ(PlaceRect(1, 801, 601, 4, 100, 50), expected);
    EXPECT_EQ(PlaceRect(1, 801, 601, 4, 100, 50), expected); // same clock, same cell
}

// With a clock that counts up, 400 calls must reach all nine cells. With a 300×300 container, no
// margin and a 100×100 object, each corner is a multiple of 100, so cell = 2 + column + 3 × row.
TEST_F(RandomPlacement, EveryCellIsReachable) {
    uint32_t tick = 0;
    SetSeedClock([&] { return tick++; });
    // Indexed by cell number, so slots 0 and 1 stay unused.
    bool seen[11] = {};
    for (int i = 0; i < 400; ++i) {
        const plat::Rect r = PlaceRect(1, 300, 300, 0, 100, 100);
        const int32_t cell = 2 + r.Left / 100 + 3 * (r.Top / 100);
        ASSERT_GE(cell, 2);
        ASSERT_LE(cell, 10);
        seen[cell] = true;
    }
    for (int cell = 2; cell <= 10; ++cell) EXPECT_TRUE(seen[cell]) << cell;
}

// Expects (container − object) / 2 with halves rounded to even. The result is negative when the
// object is larger, so the object is cut equally on both sides.
TEST(Offsets, CentreCutsLargerObjectsEvenly) {
    EXPECT_EQ(CentredOffset(800, 400), 200);
    EXPECT_EQ(CentredOffset(800, 1000), -100);
    EXPECT_EQ(CentredOffset(800, 401), 200);   // 199.5 to even
    EXPECT_EQ(CentredOffset(800, 403), 198);   // 198.5 to even
    EXPECT_EQ(CentredOffset(800, 1001), -100); // -100.5 to even
}

// A 700-wide object in 800 stays within 0 to 99 over 200 seeded draws. When the object fills or
// exceeds the container, the result equals the centred offset: 0 and −100.
TEST(Offsets, RandomStaysInsideAndCentresWhatDoesNotFit) {
    TheRandom().SetSeed(7);
    for (int i = 0; i < 200; ++i) {
        const int32_t x = RandomOffset(800, 700);
        ASSERT_GE(x, 0);
        ASSERT_LE(x, 99);
    }
    EXPECT_EQ(RandomOffset(800, 800), 0);
    EXPECT_EQ(RandomOffset(800, 1000), -100);
}

// Input lines, and the index of the line LongestLine must return.
struct LongestCase {
    std::vector<std::string> lines;
    size_t expectedIndex;
};

class LongestLineTest : public testing::TestWithParam<LongestCase> {};

TEST_P(LongestLineTest, PicksLineByPairwiseRule) {
    const LongestCase& c = GetParam();
    // Same lengths, different letters, so the chosen line is identifiable.
    EXPECT_EQ(LongestLine(c.lines), c.lines[c.expectedIndex]);
}

// Equal-length ties keep the earlier line in the first, second and last cases. With exactly two
// 12-character lines, the second one is returned.
INSTANTIATE_TEST_SUITE_P(Ties, LongestLineTest,
                         testing::Values(LongestCase{{"aaaaa", "bbbbbbbbbbbb", "cccccccccccc"}, 1},
                                         LongestCase{{"aaaaaaaaaaaa", "bbbbb", "cccccccccccc"}, 0},
                                         LongestCase{{"aaaaaaaaaaaa", "bbbbbbbbbbbb"}, 1},
                                         LongestCase{{"only"}, 0},
                                         LongestCase{{"ab", "abc", "a", "abcd", "xyzw"}, 3}));

// An empty list gives an empty string.
TEST(LongestLine, NoLinesGiveEmptyText) {
    EXPECT_EQ(LongestLine({}), "");
}

} // namespace
