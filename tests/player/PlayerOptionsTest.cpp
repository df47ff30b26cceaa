// The command line in the forms XScreenSaver, the Windows conventions and people use.
#include "player/PlayerOptions.h"

#include <gtest/gtest.h>

#include <sstream>

namespace player {
namespace {

// Splits on runs of whitespace with no quoting, so "" gives an empty word list; the first Good
// case uses that to check the defaults.
std::vector<std::string> Split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// One command line that must parse, with the placement, window id, seconds and package it must
// give.
struct Good {
    const char* args;
    Placement placement;
    uint64_t windowId;
    double seconds; // -1: not given
    const char* package;
};

class GoodOptions : public testing::TestWithParam<Good> {};

TEST_P(GoodOptions, Parse) {
    const Good& g = GetParam();
    PlayerOptions o = ParsePlayerOptions(Split(g.args));
    EXPECT_EQ(o.placement, g.placement);
    EXPECT_EQ(o.windowId, g.windowId);
    // value_or(-1) turns an absent duration into the -1 that Good uses for it, while a given zero
    // stays 0, as in "-root --seconds 0".
    EXPECT_EQ(o.seconds.value_or(-1), g.seconds);
    EXPECT_EQ(o.package, g.package);
}

// The window id is read in 0x hex or in decimal, after -window-id, --window-id or -p; "-s" is
// accepted and leaves the full-screen default.
INSTANTIATE_TEST_SUITE_P(
    Player, GoodOptions,
    testing::Values(Good{"", Placement::FullScreen, 0, -1, ""}, Good{"-s", Placement::FullScreen, 0, -1, ""},
                    Good{"show.scr --window --seconds 2.5", Placement::Window, 0, 2.5, "show.scr"},
                    Good{"-window-id 0x1e00003", Placement::WindowId, 0x1e00003, -1, ""},
                    Good{"--window-id 31457283", Placement::WindowId, 31457283, -1, ""},
                    Good{"-p 4242 show.scr", Placement::WindowId, 4242, -1, "show.scr"},
                    Good{"-root --seconds 0", Placement::Root, 0, 0, ""}));

TEST(PlayerOptions, FlagsAndCaptureAreTaken) {
    PlayerOptions o = ParsePlayerOptions(Split("--info --password --capture f.png"));
    EXPECT_TRUE(o.info);
    EXPECT_TRUE(o.password);
    EXPECT_EQ(o.capture, "f.png");
    EXPECT_TRUE(ParsePlayerOptions(Split("-c")).info);
    EXPECT_TRUE(ParsePlayerOptions(Split("-h")).help);
}

// Each line must throw invalid_argument: a missing, non-numeric, NaN or infinite duration, a
// negative or trailing-junk id, a zero id, two placements, an unknown option or two packages.
TEST(PlayerOptions, BadCommandLinesSayWhy) {
    for (const char* args :
         {"--seconds", "--seconds x", "--seconds nan", "--seconds inf", "-p", "-p -3", "--window-id 12x",
          "--window-id 0", "--capture", "--root --window", "-x", "a b"}) {
        EXPECT_THROW(ParsePlayerOptions(Split(args)), std::invalid_argument) << args;
    }
}

} // namespace
} // namespace player
