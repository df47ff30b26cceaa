#pragma once
// The player's own temporary folder (mode 0700): the splash, the wallpaper and the song or movie
// being played. It goes with this object, and a terminating signal ends the show first so that
// the folder still goes.
#include <string>

namespace player {

class PrivateFolder {
public:
    PrivateFolder(); // raises std::runtime_error when no folder can be made
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Ends with '/'.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// SIGTERM, SIGINT and SIGHUP call OnSignal on the event loop once it runs (a second one of them
// kills as usual). Needs the Qt application object.
void RouteTerminationSignals(void (*OnSignal)());

} // namespace player
