#include "platform/raster/GuiApp.h"

#include <QApplication>
#include <QLoggingCategory>

#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {
bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Qt wants a private runtime folder and complains on every start without one; make the one it
// would fall back to, quietly.
void EnsureRuntimeFolder() {
    if (Set("XDG_RUNTIME_DIR")) return;
    std::string dir = "/tmp/runtime-" + std::to_string(getuid());
    struct stat st;
    if (mkdir(dir.c_str(), 0700) == 0 || (lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                                          st.st_uid == getuid() && (st.st_mode & 077) == 0))
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
}
} // namespace

void EnsureGuiApplication() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (QCoreApplication::instance()) return;
        if (!Set("QT_QPA_PLATFORM") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY"))
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
        EnsureRuntimeFolder();
        // Qt's plugins talk on the terminal about what they cannot do (no sound server, no
        // window raising offscreen); a person sees that only when asking for it.
        if (std::getenv("SOMNEX_DEBUG") == nullptr || std::string(std::getenv("SOMNEX_DEBUG")) != "1")
            QLoggingCategory::setFilterRules("*.debug=false\n*.info=false\n*.warning=false");
        static int argc = 1;
        static char name[] = "somnex";
        static char* argv[] = {name, nullptr};
        // A web view (the SWF player) may come later; it needs this before the application.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        // Lives as long as the process: a host may keep using it after our library is gone, and
        // Qt does not survive being torn down and set up again in one process.
        new QApplication(argc, argv);
    });
}

} // namespace plat
