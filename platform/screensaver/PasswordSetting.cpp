/*
 * Decides whether ending the screen saver asks for a password. ScreenSaverPasswordSetting first
 * asks DesktopLockEnabled, which in a GNOME session runs gsettings as a child process and reads
 * its true or false. Only when that gives nothing does it use the ScreenSaveUsePassword value
 * under the current user's Control Panel\Desktop key, as read by StoredScreenSaverPassword.
 * StoreScreenSaverPassword writes that same value, so both share the key and value names below.
 */
#include "platform/screensaver/PasswordSetting.h"

#include "platform/registry/Registry.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace plat {

namespace {

constexpr const char* DesktopKey = "Control Panel\\Desktop";
constexpr const char* ValueName = "ScreenSaveUsePassword";
// Two seconds for gsettings to finish; past that the child is killed and the answer counts as
// unknown.
constexpr int GsettingsTimeoutMs = 2000;

// Matches GNOME anywhere in the upper-cased list, so a value such as 'ubuntu:GNOME' counts. An
// unset variable does not.
bool GnomeSession() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    if (!desktop) return false;
    std::string names(desktop);
    std::transform(names.begin(), names.end(), names.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return names.find("GNOME") != std::string::npos;
}

// Runs gsettings (found on PATH) and returns what it printed, or nothing when it is missing,
// fails or takes too long. A short-lived spawned process: nothing forks a threaded host.
std::optional<std::string> Gsettings(const char* schema, const char* key) {
    int out[2];
    // O_CLOEXEC keeps both pipe ends out of the child, apart from the write end that the dup2
    // action makes its standard output.
    if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    char* argv[] = {const_cast<char*>("gsettings"), const_cast<char*>("get"), const_cast<char*>(schema),
                    const_cast<char*>(key), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "gsettings", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end at once; otherwise read would never see end of file when the
    // child exits.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string text;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(GsettingsTimeoutMs);
    bool timedOut = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        // A timeout or failed poll just loops back to the deadline check.
        if (poll(&p, 1, int(left.count())) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        // End of file, or a read error, ends the loop.
        if (n <= 0) break;
        // Once 4096 bytes are kept, further output is still read but dropped, draining the pipe so
        // the child can finish.
        if (text.size() < 4096) text.append(buffer, size_t(n));
    }
    close(out[0]);
    // A child past the deadline is killed before waitpid, so the wait cannot outlast it. waitpid
    // also reaps a child that finished on its own.
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A kill, a death by signal or a non-zero exit all give nothing.
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

} // namespace

std::optional<bool> DesktopLockEnabled() {
    if (!GnomeSession()) return std::nullopt;
    const std::optional<std::string> text = Gsettings("org.gnome.desktop.screensaver", "lock-enabled");
    if (!text) return std::nullopt;
    std::string value = *text;
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
    if (value == "true") return true;
    if (value == "false") return false;
    return std::nullopt;
}

bool StoredScreenSaverPassword() {
    try {
        Registry registry(HKEY_CURRENT_USER);
        // A missing key is no error: it reads as false.
        if (!registry.OpenKeyReadOnly(DesktopKey)) return false;
        switch (registry.GetDataType(ValueName)) {
        case REG_DWORD:
            return registry.ReadInteger(ValueName) != 0;
        case REG_SZ: {
            // Stored as text by some tools: a number there still asks for the password.
            const std::string text = registry.ReadString(ValueName);
            int value = 0;
            // from_chars leaves value at 0 when the text does not start with a digit or sign. So
            // '1' and '12abc' ask for a password, while '', 'abc' and ' 1' do not.
            std::from_chars(text.data(), text.data() + text.size(), value);
            return value != 0;
        }
        // Any other data type reads as false.
        default:
            return false;
        }
    } catch (const std::exception&) {
        return false; // no settings store: nothing asks for a password
    }
}

// Unlike the reader, this lets the Registry's errors reach the caller.
void StoreScreenSaverPassword(bool on) {
    Registry registry(HKEY_CURRENT_USER);
    registry.OpenKey(DesktopKey, true);
    registry.WriteInteger(ValueName, on ? 1 : 0);
}

PasswordSetting ScreenSaverPasswordSetting() {
    // GNOME's own setting wins whenever it gives an answer; the store is consulted only otherwise,
    // and Source records which one decided.
    if (const std::optional<bool> desktop = DesktopLockEnabled()) return {*desktop, "desktop"};
    return {StoredScreenSaverPassword(), "store"};
}

} // namespace plat
