// Plays a package inside an X window this program makes, as XScreenSaver runs a hack: with
// --window-id ID, or with -root and $XSCREENSAVER_WINDOW. Run under Xvfb by the player's tests.
//   x_window_host PROGRAM window-id|root ARGS...
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 3;
    const int screen = DefaultScreen(display);
    // Grey, so that a window the player never drew into cannot pass for a slide.
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 320, 240, 0, 0, 0x808080);
    XMapWindow(display, window);
    XSync(display, False);

    const std::string id = std::to_string(window);
    std::vector<std::string> args{argv[1]};
    if (std::string(argv[2]) == "root") {
        ::setenv("XSCREENSAVER_WINDOW", id.c_str(), 1);
        args.push_back("-root");
    } else {
        args.push_back("-window-id");
        args.push_back(id);
    }
    for (int i = 3; i < argc; ++i) args.push_back(argv[i]);
    std::vector<char*> list;
    for (std::string& a : args) list.push_back(a.data());
    list.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(list[0], list.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    XCloseDisplay(display);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 4;
}
