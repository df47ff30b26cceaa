#pragma once
// The X window --root draws into: XScreenSaver's own ($XSCREENSAVER_WINDOW) when it runs us,
// else the screen's root window. 0 without an X display.
#include <cstdint>

namespace player {
uint64_t RootWindowId();
}
