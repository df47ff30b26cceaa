#pragma once
// The player's command line: the Linux screensaver conventions (XScreenSaver's -window-id and
// -root) and the Windows ones (-s, -p ID, -c) besides its own long options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace player {

enum class Placement { FullScreen, Window, WindowId, Root };

struct PlayerOptions {
    std::string package; // empty: the player's own file
    Placement placement = Placement::FullScreen;
    uint64_t windowId = 0;
    std::optional<double> seconds; // unset: 5 headless, else until an exit input
    std::string capture;
    bool info = false;
    bool password = false;
    bool help = false;
};

// Raises std::invalid_argument with a one-line reason for a bad command line.
PlayerOptions ParsePlayerOptions(const std::vector<std::string>& Args);

extern const char* const kPlayerUsage;

} // namespace player
