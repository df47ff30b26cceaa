/*
 * Finds the X window a show is drawn into and reads an X window's size, both through the X display
 * of the running Qt application.
 */
#include "player/RootWindow.h"

#include <QGuiApplication>
#include <X11/Xlib.h>

#include <cstdlib>

namespace player {

namespace {

// Null when there is no Qt GUI application yet or when it does not run on X.
Display* XDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

bool badWindow = false;
int NoteError(Display*, XErrorEvent*) {
    badWindow = true;
    return 0;
}

} // namespace

uint64_t RootWindowId() {
    if (const char* text = std::getenv("XSCREENSAVER_WINDOW"); text && *text) {
        char* end = nullptr;
        // Base 0 takes decimal, 0x hexadecimal or leading-0 octal; trailing text or an id of 0
        // falls back to the root window.
        const unsigned long long id = std::strtoull(text, &end, 0);
        if (!*end && id) return id;
    }
    Display* display = XDisplay();
    return display ? XDefaultRootWindow(display) : 0;
}

WindowSize XWindowSize(uint64_t Id) {
    Display* display = XDisplay();
    if (!display || !Id) return {};
    // A window id that names nothing is an X error, which by default ends the program.
    XSync(display, False);
    // The first sync hands earlier errors to the old handler, so badWindow sees only this query;
    // the second sync makes the query's error arrive before the old handler is put back.
    badWindow = false;
    auto* previous = XSetErrorHandler(NoteError);
    XWindowAttributes attributes{};
    const Status found = XGetWindowAttributes(display, Window(Id), &attributes);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!found || badWindow) return {};
    return {attributes.width, attributes.height};
}

} // namespace player
