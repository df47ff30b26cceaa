/*
 * Creates a uniquely named folder for the run and removes it with everything in it on destruction.
 * It also turns termination signals into a callback on the Qt event loop: the signal handler only
 * writes a byte to a pipe, and a socket notifier on the read end calls the callback.
 */
#include "player/PrivateFolder.h"

#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace player {

namespace fs = std::filesystem;

PrivateFolder::PrivateFolder() {
    const char* base = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    // XDG_RUNTIME_DIR is used only when it is set, non-empty and a directory; otherwise the system
    // temporary directory is used.
    if (!base || !*base || !fs::is_directory(base, ec)) base = nullptr;
    std::string pattern =
        (base ? fs::path(base) : fs::temp_directory_path(ec)).string() + "/somnex-player-XXXXXX";
    // mkdtemp fills in the XXXXXX inside pattern's own buffer, so pattern names the created folder
    // afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder for the show");
    // The trailing slash is what PackageShow expects of its TempFolder.
    path_ = pattern + "/";
}

PrivateFolder::~PrivateFolder() {
    std::error_code ec;
    // Errors are ignored, so the destructor never throws.
    fs::remove_all(path_, ec);
}

namespace {

int signalPipe[2] = {-1, -1};

// The handler only writes one byte, carrying the signal number, and then restores the default
// dispositions, so a second signal ends the process directly.
extern "C" void OnTerminationSignal(int number) {
    const char byte = char(number);
    [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &byte, 1);
    // The next one is not waited for.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}

} // namespace

void RouteTerminationSignals(void (*OnSignal)()) {
    // If the pipe cannot be made, nothing is installed and the signals keep their default
    // behaviour.
    if (::pipe(signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [OnSignal, notifier] {
        char byte;
        [[maybe_unused]] ssize_t n = ::read(signalPipe[0], &byte, 1);
        // The notifier is disabled after the first byte, so the callback runs at most once.
        notifier->setEnabled(false);
        OnSignal();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // The same handler is installed for all three signals, with an empty mask and no flags.
    for (int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &action, nullptr);
}

} // namespace player
