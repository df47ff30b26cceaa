// somnex settings: the user's settings that no project holds. Today one: whether ending the
// screen saver asks for the password, kept in our store unless the desktop (GNOME) decides.
#include "host/HostCommand.h"
#include "platform/screensaver/PasswordSetting.h"

#include <cstdio>
#include <exception>

namespace host {

namespace {

int Settings(const Args& args) {
    // With no arguments the effective setting is only printed, never changed.
    if (args.empty()) {
        const plat::PasswordSetting setting = plat::ScreenSaverPasswordSetting();
        std::printf("screensaver-password %s%s\n", setting.Wanted ? "on" : "off",
                    setting.Source == "desktop" ? " (from the desktop's lock setting)" : "");
        return kOk;
    }
    // Exactly "screensaver-password" followed by "on" or "off"; anything else is a usage error.
    if (args.size() != 2 || args[0] != "screensaver-password" || (args[1] != "on" && args[1] != "off"))
        return Fail("settings takes: screensaver-password on|off", kUsage);
    const bool on = args[1] == "on";
    try {
        // A failure to store the setting arrives as an exception and becomes the exit message.
        plat::StoreScreenSaverPassword(on);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    std::printf("screensaver-password %s\n", on ? "on" : "off");
    // DesktopLockEnabled is empty when the desktop has no lock setting of its own; the note is
    // printed only when it exists and disagrees with what was just stored.
    if (const std::optional<bool> desktop = plat::DesktopLockEnabled(); desktop && *desktop != on)
        std::printf("note: this GNOME session's own lock setting (%s) decides while it runs\n",
                    *desktop ? "on" : "off");
    return kOk;
}

const HostCommandRegistrar
    command({"settings", "[screensaver-password on|off]", "Show or change the user's screen saver settings.",
             "  screensaver-password on|off   whether ending the screen saver (preview --mode 1) asks for\n"
             "                                the password; a GNOME session's lock setting decides instead\n"
             "                                when it has one (org.gnome.desktop.screensaver lock-enabled)\n"
             "Without arguments the current setting is printed.",
             Settings});

} // namespace

} // namespace host
