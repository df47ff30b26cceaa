#pragma once
// The X windows the player can draw into, as XScreenSaver's hacks do.
#include <cstdint>

namespace player {

// --root's window: XScreenSaver's own ($XSCREENSAVER_WINDOW) when it runs us, else the screen's
// root window. 0 without an X display.
uint64_t RootWindowId();

struct WindowSize {
    int width = 0, height = 0;
};
// The size of an existing X window; 0 x 0 when there is no such window or no X display.
WindowSize XWindowSize(uint64_t Id);

} // namespace player
