// somnex-player: the screensaver player packed as the first member of every package, so that a
// package is itself a program. It plays its own package, or the one named on the command line.
#include "engine/preview/PreviewDriver.h"
#include "engine/preview/QtFlashParts.h"
#include "engine/preview/QtPreviewWindow.h"
#include "engine/preview/QtSlideshowParts.h"
#include "platform/raster/GuiApp.h"
#include "platform/screensaver/ScreenSaver.h"
#include "platform/ui/MessageBox.h"
#include "player/PackageForms.h"
#include "player/PlayerOptions.h"
#include "player/PrivateFolder.h"
#include "player/RootWindow.h"
#include "player/ShowInfo.h"
#ifdef SOMNEX_CARRIES_RUFFLE
#include "platform/movie/MovieServer.h"
#endif

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace somnex;
using namespace player;

constexpr int kShown = 0, kCannotPlay = 1, kBadArguments = 2;

int Fail(int code, const std::string& text) {
    std::fprintf(stderr, "somnex-player: %s\n", text.c_str());
    return code;
}

std::string OwnFile() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

// The system's services, except that a show inside another program's window leaves the
// desktop's screen saver alone: that program is the screen saver.
class PlayerServices final : public IPreviewServices {
public:
    PlayerServices(IPreviewServices& system, bool embedded) : system_(system), embedded_(embedded) {}
    void HideCursor() override { system_.HideCursor(); }
    void ShowCursor() override { system_.ShowCursor(); }
    void SetScreenSaverRunning(bool Running) override {
        if (!embedded_) system_.SetScreenSaverRunning(Running);
    }
    bool ClipboardHasBitmap() override { return system_.ClipboardHasBitmap(); }
    void EmptyClipboard() override { system_.EmptyClipboard(); }
    std::unique_ptr<plat::ScreenSavePasswordLibrary> LoadPasswordLibrary() override {
        return system_.LoadPasswordLibrary();
    }
    uint32_t ClockSeed() override { return system_.ClockSeed(); }

private:
    IPreviewServices& system_;
    bool embedded_;
};

void EndOnSignal() {
    // Every loop ends, the modal one of the form included; the show is then released as usual.
    QCoreApplication::exit(0);
}

int Play(const PlayerOptions& options, PackageShow& show) {
    const bool headless = plat::CurrentUiMode() != plat::UiMode::Desktop;
    double seconds = options.seconds ? *options.seconds : (headless || !options.capture.empty() ? 5 : 0);
    ::setenv("SOMNEX_PREVIEW_SECONDS", std::to_string(seconds).c_str(), 1);

    TFormPlacement placement;
    switch (options.placement) {
    case Placement::FullScreen:
        break;
    case Placement::Window:
        placement.kind = TFormPlacement::Window;
        placement.size = QSize(800, 600);
        break;
    case Placement::WindowId:
    case Placement::Root: {
        const uint64_t id = options.placement == Placement::Root ? RootWindowId() : options.windowId;
        if (!id) return Fail(kCannotPlay, "--root needs an X display");
        const WindowSize size = XWindowSize(id);
        if (size.width <= 0 || size.height <= 0)
            return Fail(kCannotPlay, "there is no window " + std::to_string(id) + " to play in");
        placement.kind = TFormPlacement::Embedded;
        placement.parent = WId(id);
        placement.size = QSize(size.width, size.height);
        break;
    }
    }

    bool captureFailed = false;
    TPreviewErrorReport report = [](const std::string& message) { Fail(0, message); };
    TPreviewWindowFactory window = [&](IPreviewEvents& events) {
        auto form = std::make_unique<QtPreviewWindow>(events, report);
        form->SetPlacement(placement);
        if (!options.capture.empty())
            form->OnTimeLimit = [form = form.get(), &options, &captureFailed] {
                // What the form draws, also inside another program's window: a grab of that window
                // from the server can miss the form (a screen saver's window of another depth, or
                // one the server does not keep), while the form's own rendering cannot.
                const QPixmap frame = form->grab();
                if (!frame.save(QString::fromLocal8Bit(options.capture.c_str()), "PNG")) {
                    captureFailed = true;
                    Fail(0, "cannot write the capture " + options.capture);
                }
            };
        return form;
    };
    PlayerServices services(SystemPreviewServices(), placement.kind == TFormPlacement::Embedded);
    TPlayerFactory players = [&](TPreviewKind kind) -> std::unique_ptr<TPreviewPlayer> {
        if (kind == TPreviewKind::Flash)
            return std::make_unique<PackageFlash>(services, window, SystemFlashParts(report), show,
                                                  options.password);
        TPreviewMessages messages{[](const std::string&, uint32_t) { return false; },
                                  [](const std::string& text, uint32_t) { Fail(0, text); }};
        return std::make_unique<PackageSlideshow>(services, window, std::move(messages),
                                                  SystemSlideshowParts(report), show, options.password);
    };
    RouteTerminationSignals(EndOnSignal);
    const TPreviewKind kind = show.Kind() == ShowKind::Flash ? TPreviewKind::Flash : TPreviewKind::Slideshow;
    // Run mode 1 is the screen saver's: the password is asked on close.
    RunPreview(kind, show.Path(), false, options.password ? 1 : 0, players);
    return captureFailed ? kCannotPlay : kShown;
}

} // namespace

int main(int argc, char** argv) {
#ifdef SOMNEX_CARRIES_RUFFLE
    plat::movie_server::Carry(plat::CarriedRuffleFiles());
#endif
    PlayerOptions options;
    try {
        options = ParsePlayerOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        return Fail(kBadArguments, std::string(e.what()) + " (see --help)");
    }
    if (options.help) {
        std::fputs(kPlayerUsage, stdout);
        return kShown;
    }
    const std::string package = options.package.empty() ? OwnFile() : options.package;
    try {
        PrivateFolder folder;
        PackageShow show(package, folder.Path());
        if (options.info) {
            std::fputs(DescribeShow(show).c_str(), stdout);
            return kShown;
        }
        plat::EnsureGuiApplication();
        return Play(options, show);
    } catch (const PackageError& e) {
        if (options.package.empty())
            return Fail(kCannotPlay, "this program holds no screensaver to play (" + std::string(e.what()) +
                                         "); give a PACKAGE (see --help)");
        return Fail(kCannotPlay, e.what());
    } catch (const std::exception& e) {
        return Fail(kCannotPlay, e.what());
    }
}
