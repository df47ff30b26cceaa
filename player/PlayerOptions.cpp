/*
 * Parses the player's arguments into PlayerOptions in one pass and holds the usage text. Each
 * argument is matched literally. An option that takes a value consumes the next argument, and a
 * bare argument is the package. Placement options conflict unless they repeat the same placement.
 * Every error is a std::invalid_argument with a one-line message.
 */
#include "player/PlayerOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace player {

const char* const kPlayerUsage =
    "Usage: somnex-player [PACKAGE] [OPTIONS]\n"
    "Plays a compiled Somnex screensaver. Without PACKAGE it plays the package it is part of.\n"
    "\n"
    "  -s                   full screen on the primary screen (the default)\n"
    "  --window             in an ordinary 800x600 window\n"
    "  --window-id ID       inside an existing X window, as an XScreenSaver hack\n"
    "                       (also -window-id ID and -p ID)\n"
    "  --root               on the root window, or on $XSCREENSAVER_WINDOW when set (also -root)\n"
    "  --seconds S          end after S seconds; 0 never (default without a display: 5)\n"
    "  --capture FILE.png   write the frame on screen to FILE.png before ending\n"
    "  --info, -c           describe the show and its settings, without opening a window\n"
    "  --password           end only after the user's login password\n"
    "  --help               this text\n"
    "\n"
    "Exit status: 0 the show was shown and closed, 1 the package cannot be played, 2 bad arguments.\n";

namespace {

// Base 0 accepts decimal, 0x hexadecimal, and also octal with a leading 0; "0x1e00003" gives
// 31457283. Empty text, a leading minus, trailing characters, an out-of-range value (errno set)
// and zero are all rejected.
uint64_t ParseWindowId(const std::string& option, const std::string& text) {
    errno = 0;
    char* end = nullptr;
    // Decimal or 0x-prefixed hexadecimal, as xwininfo prints them.
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    if (text.empty() || text[0] == '-' || *end || errno || value == 0)
        throw std::invalid_argument(option + " needs a window id (a number such as 0x1e00003), not '" + text +
                                    "'");
    return value;
}

// "2.5" is accepted, while "inf", "nan", negatives, trailing text and anything above 1e7 such as
// "1e8" are rejected.
double ParseSeconds(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end || !std::isfinite(value) || value < 0 || value > 1e7)
        throw std::invalid_argument("--seconds needs a number of seconds, not '" + text + "'");
    return value;
}

} // namespace

PlayerOptions ParsePlayerOptions(const std::vector<std::string>& Args) {
    PlayerOptions o;
    bool placed = false;
    // Repeating the same placement is allowed, so "-s -s" passes while "-s --window" throws.
    auto place = [&](Placement p, const std::string& option) {
        if (placed && o.placement != p)
            throw std::invalid_argument(option + " cannot be combined with another place to play");
        placed = true;
        o.placement = p;
    };
    for (size_t i = 0; i < Args.size(); ++i) {
        const std::string& a = Args[i];
        // Taking a value advances i, so the value is never seen as an option or a package. An
        // option in last position throws.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= Args.size()) throw std::invalid_argument(a + " needs a value");
            return Args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "-s") {
            place(Placement::FullScreen, a);
        } else if (a == "--window") {
            place(Placement::Window, a);
        } else if (a == "--window-id" || a == "-window-id" || a == "-p") {
            place(Placement::WindowId, a);
            // The placement is checked before the id, so a conflict is reported even when the id
            // is bad.
            o.windowId = ParseWindowId(a, value());
        } else if (a == "--root" || a == "-root") {
            place(Placement::Root, a);
        } else if (a == "--seconds") {
            o.seconds = ParseSeconds(value());
        } else if (a == "--capture") {
            o.capture = value();
            if (o.capture.empty()) throw std::invalid_argument("--capture needs a file name");
        } else if (a == "--info" || a == "-c") {
            o.info = true;
        } else if (a == "--password") {
            o.password = true;
        } else if (a.size() > 1 && a[0] == '-') {
            throw std::invalid_argument("unknown option " + a);
        } else if (!o.package.empty()) {
            throw std::invalid_argument("only one PACKAGE can be played, not also '" + a + "'");
        } else {
            o.package = a;
        }
    }
    return o;
}

} // namespace player
