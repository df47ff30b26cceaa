#include "player/RootWindow.h"

#include <QGuiApplication>
#include <X11/Xlib.h>

#include <cstdlib>

namespace player {

uint64_t RootWindowId() {
    if (const char* text = std::getenv("XSCREENSAVER_WINDOW"); text && *text) {
        char* end = nullptr;
        const unsigned long long id = std::strtoull(text, &end, 0);
        if (!*end && id) return id;
    }
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display()) return 0;
    return XDefaultRootWindow(x11->display());
}

} // namespace player
