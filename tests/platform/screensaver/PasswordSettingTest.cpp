// Where the screen-saver password setting comes from: a GNOME session's lock setting through
// gsettings (a stand-in script on PATH here), else our store.
#include "platform/screensaver/PasswordSetting.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

using namespace somnex::test;

namespace {

// One scenario: desktop name, gsettings script body, stored value, and the expected Wanted flag
// and Source name.
struct SettingCase {
    const char* name;
    const char* desktop;   // XDG_CURRENT_DESKTOP
    const char* gsettings; // the stand-in's body; empty: no gsettings on PATH
    int stored;            // -1: nothing stored
    bool wanted;
    const char* source;
};

class PasswordSource : public testing::TestWithParam<SettingCase> {
protected:
    // The registry points into the temp folder, so storing a setting leaves the user's store
    // untouched.
    void SetUp() override {
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("SOMNEX_REGISTRY", (dir / "registry.db").c_str(), 1);
    }
    // PATH is restored and the desktop name cleared for the next case.
    void TearDown() override {
        ::setenv("PATH", oldPath.c_str(), 1);
        ::unsetenv("XDG_CURRENT_DESKTOP");
    }
    TempFolder dir;
    std::string oldPath;
};

TEST_P(PasswordSource, TheDesktopDecidesWhenItCanElseTheStore) {
    const SettingCase& c = GetParam();
    const std::string bin = dir / "bin";
    std::filesystem::create_directories(bin);
    // With an empty body no gsettings script exists on PATH.
    if (*c.gsettings) {
        const std::string script = bin + "/gsettings";
        // The script answers only the lock-enabled query, exiting 3 for anything else, then runs
        // the case's body.
        WriteFile(script,
                  std::string("#!/bin/sh\n") +
                      "[ \"$1 $2 $3\" = \"get org.gnome.desktop.screensaver lock-enabled\" ] || exit 3\n" +
                      c.gsettings + "\n");
        ::chmod(script.c_str(), 0755);
    }
    // Only the stand-in, or no gsettings at all.
    ::setenv("PATH", (bin + ":/nonexistent").c_str(), 1);
    ::setenv("XDG_CURRENT_DESKTOP", c.desktop, 1);
    // A negative value skips the store, so nothing is stored.
    if (c.stored >= 0) plat::StoreScreenSaverPassword(c.stored != 0);
    const plat::PasswordSetting setting = plat::ScreenSaverPasswordSetting();
    EXPECT_EQ(setting.Wanted, c.wanted);
    EXPECT_EQ(setting.Source, c.source);
}

// GNOME anywhere in a colon-separated desktop list counts; another desktop, a failing or
// non-boolean answer, or no gsettings falls back to the store, and an empty or off store asks for
// no password.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordSource,
    testing::Values(SettingCase{"GnomeLocks", "GNOME", "echo true", 0, true, "desktop"},
                    SettingCase{"GnomeDoesNotLock", "ubuntu:GNOME", "echo false", 1, false, "desktop"},
                    SettingCase{"OtherDesktopUsesTheStore", "KDE", "echo false", 1, true, "store"},
                    SettingCase{"NoSchemaUsesTheStore", "GNOME", "exit 1", 1, true, "store"},
                    SettingCase{"AnAnswerThatIsNoBooleanUsesTheStore", "GNOME", "echo maybe", 1, true,
                                "store"},
                    SettingCase{"NoGsettingsUsesTheStore", "GNOME", "", 1, true, "store"},
                    SettingCase{"NothingStoredAsksForNothing", "", "", -1, false, "store"},
                    SettingCase{"StoredOffAsksForNothing", "", "", 0, false, "store"}),
    [](const auto& info) { return info.param.name; });

} // namespace
