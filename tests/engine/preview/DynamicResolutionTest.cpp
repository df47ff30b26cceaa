/*
 * Checks TDynamicResolution against a fake display that starts in kDesk and offers five modes. A
 * change that finds its mode sets it and keeps the mode from before the first change; that mode is
 * set again by RestoreResolution or, while a change is in effect, by the destructor, also when an
 * exception unwinds. FakeDisplay records every mode it is asked to set in SetCalls, so the tests
 * can check the exact sets tried, failed ones included.
 */
#include "engine/preview/DynamicResolution.h"
#include "platform/display/FakeDisplay.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using plat::DisplayMode;
using somnex::TDynamicResolution;

const DisplayMode kDesk{1920, 1080, 60};
const DisplayMode kSmall{800, 600, 60};

class DynamicResolution : public testing::Test {
protected:
    // 1024 x 768 is listed at 75 Hz before 60 Hz, yet a change with rate 0 ends at 60 Hz, the rate
    // kDesk runs at.
    plat::FakeDisplay display{kDesk, {kSmall, {1024, 768, 75}, kDesk, {1024, 768, 60}, {1280, 1024, 75}}};
};

TEST_F(DynamicResolution, ChangesAndRestoresOnRelease) {
    {
        TDynamicResolution r(display);
        EXPECT_TRUE(r.ChangeResolution(1024, 768, 0));
        EXPECT_TRUE(r.Changed());
        EXPECT_EQ(r.SavedMode(), kDesk);
        EXPECT_EQ(display.Current(), (DisplayMode{1024, 768, 60}));
    }
    EXPECT_EQ(display.Current(), kDesk);
    // One set for the change and one from the destructor restoring kDesk.
    EXPECT_EQ(display.SetCalls, (std::vector<DisplayMode>{{1024, 768, 60}, kDesk}));
}

TEST_F(DynamicResolution, ExplicitRefreshRateAndTheFirstMode) {
    TDynamicResolution r(display);
    EXPECT_TRUE(r.ChangeResolution(1024, 768, 75));
    EXPECT_EQ(display.Current(), (DisplayMode{1024, 768, 75}));
    EXPECT_TRUE(r.RestoreResolution());
    EXPECT_FALSE(r.Changed());
    // 800 x 600 is the first entry in the list, so finding it at position 0 must still count as
    // found.
    EXPECT_TRUE(r.ChangeResolution(800, 600, 60)); // mode number 0
}

// Width and height exist, only at another rate; or the size does not exist at all.
TEST_F(DynamicResolution, MissingModeChangesNothing) {
    for (DisplayMode m : {DisplayMode{1280, 1024, 0}, DisplayMode{1600, 1200, 60}}) {
        {
            TDynamicResolution r(display);
            EXPECT_FALSE(r.ChangeResolution(m.Width, m.Height, m.RefreshRate));
            EXPECT_FALSE(r.Changed());
            // SavedMode is recorded before the lookup, so it holds kDesk even though the lookup
            // fails.
            EXPECT_EQ(r.SavedMode(), kDesk); // saved even when the change fails
            EXPECT_FALSE(r.RestoreResolution());
        }
        EXPECT_TRUE(display.SetCalls.empty());
        EXPECT_EQ(display.Current(), kDesk);
    }
}

TEST_F(DynamicResolution, FailingSetLeavesItUnchangedAndNothingIsRestored) {
    // A failed set is still recorded in SetCalls. FailSet is turned off before the scope ends, so
    // a restore would succeed if one were tried; none is, because Changed() is false.
    display.FailSet = true;
    {
        TDynamicResolution r(display);
        EXPECT_FALSE(r.ChangeResolution(800, 600, 0));
        EXPECT_FALSE(r.Changed());
        display.FailSet = false;
    }
    EXPECT_EQ(display.SetCalls, (std::vector<DisplayMode>{kSmall}));
    EXPECT_EQ(display.Current(), kDesk);
}

TEST_F(DynamicResolution, FailedRestoreStaysChangedAndIsTriedAgainOnRelease) {
    {
        TDynamicResolution r(display);
        ASSERT_TRUE(r.ChangeResolution(800, 600, 0));
        display.FailSet = true;
        EXPECT_FALSE(r.RestoreResolution());
        EXPECT_TRUE(r.Changed());
        display.FailSet = false;
    }
    EXPECT_EQ(display.Current(), kDesk);
    // kDesk appears twice: the restore that failed, then the destructor trying again because
    // Changed() stayed true.
    EXPECT_EQ(display.SetCalls, (std::vector<DisplayMode>{kSmall, kDesk, kDesk}));
}

TEST_F(DynamicResolution, RestoredWhenAnErrorUnwinds) {
    EXPECT_THROW(
        {
            TDynamicResolution r(display);
            r.ChangeResolution(800, 600, 0);
            throw std::runtime_error("player failed");
        },
        std::runtime_error);
    EXPECT_EQ(display.Current(), kDesk);
}

// A second change must still go back to the mode from before the first one.
TEST_F(DynamicResolution, SecondChangeKeepsTheOriginalMode) {
    {
        TDynamicResolution r(display);
        ASSERT_TRUE(r.ChangeResolution(800, 600, 0));
        EXPECT_TRUE(r.ChangeResolution(1600, 1200, 0)); // missing: still running at 800 x 600
        EXPECT_TRUE(r.ChangeResolution(1024, 768, 75));
        // Three changes later, the saved mode is still the one from before the first change.
        EXPECT_EQ(r.SavedMode(), kDesk);
    }
    EXPECT_EQ(display.Current(), kDesk);
}

} // namespace
