#pragma once
// Whether ending the screen saver asks for the password. A GNOME session says so itself
// (org.gnome.desktop.screensaver lock-enabled, read with gsettings); elsewhere our own store
// holds the setting ("Control Panel\Desktop", "ScreenSaveUsePassword"), which
// `somnex settings screensaver-password on|off` sets.
#include <optional>
#include <string>

namespace plat {

struct PasswordSetting {
    bool Wanted = false;
    std::string Source; // "desktop" (GNOME's setting) or "store"
};

PasswordSetting ScreenSaverPasswordSetting();

// GNOME's lock-enabled, or nothing when this is no GNOME session or gsettings cannot say.
std::optional<bool> DesktopLockEnabled();

// Our store's value: false when it is missing or the store cannot be opened.
bool StoredScreenSaverPassword();
// Raises EngineError when the store cannot be written.
void StoreScreenSaverPassword(bool on);

} // namespace plat
