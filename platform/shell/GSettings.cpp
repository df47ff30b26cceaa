/*
 * Reads GNOME settings by running 'gsettings get' as a spawned child and capturing its standard
 * output. A two-second deadline applies, after which the child is killed and nothing is returned.
 * The trimmed output is in GVariant text form. GVariantText and GVariantTextList turn a quoted
 * string, or a list of quoted strings, into plain texts; both are built on Trim and TakeQuoted.
 */
#include "platform/shell/GSettings.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace plat {

namespace {

// Strips only spaces, newlines and tabs from both ends; a carriage return is kept.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Reads one quoted string at the start of s and removes it from s.
std::string TakeQuoted(std::string_view& s) {
    // s must be non-empty and start with the quote character, which also ends the string. A
    // backslash keeps the next character as it is: 'it\'s' gives it's, and \n gives n. Without a
    // closing quote, the rest of s is taken.
    char quote = s.front();
    std::string out;
    size_t i = 1;
    for (; i < s.size() && s[i] != quote; ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        out += s[i];
    }
    // i + 1 skips the closing quote; min keeps an unterminated string from removing past the end.
    s.remove_prefix(std::min(i + 1, s.size()));
    return out;
}

} // namespace

std::string GVariantText(std::string_view Value) {
    Value = Trim(Value);
    // At least two characters are needed, so a lone quote comes back unchanged. Text after the
    // closing quote is dropped.
    if (Value.size() >= 2 && (Value.front() == '\'' || Value.front() == '"')) return TakeQuoted(Value);
    // Numbers, booleans and other values come back trimmed; ' 42\n' gives '42'.
    return std::string(Value);
}

std::vector<std::string> GVariantTextList(std::string_view Value) {
    Value = Trim(Value);
    // The type prefix is skipped, so '@as []' parses as '[]' and gives no items.
    if (Value.starts_with("@as")) Value = Trim(Value.substr(3));
    std::vector<std::string> items;
    if (!Value.starts_with("[")) return items;
    Value.remove_prefix(1);
    for (;;) {
        Value = Trim(Value);
        // A missing ']' ends the loop at the end of the text, with the items read so far.
        if (Value.empty() || Value.front() == ']') break;
        if (Value.front() == ',') {
            Value.remove_prefix(1);
            continue;
        }
        // Anything but a quoted string, such as a number, stops parsing and keeps the items
        // already read.
        if (Value.front() != '\'' && Value.front() != '"') break;
        items.push_back(TakeQuoted(Value));
    }
    return items;
}

std::optional<std::string> ReadGSetting(const std::string& Schema, const std::string& Key) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"gsettings", "get", Schema.c_str(), Key.c_str(), nullptr};
    pid_t child = 0;
    // posix_spawn, not fork: the caller has threads.
    int rc = posix_spawnp(&child, "gsettings", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    bool late = false;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            late = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        int ready = poll(&p, 1, int(left.count()));
        // Interrupted poll and read calls are retried; a poll timeout loops back to the deadline
        // check.
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char buf[1024];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // After 64 KB, output is still read so the child can finish, but no longer kept.
        if (text.size() < 65536) text.append(buf, size_t(n));
    }
    close(out[0]);
    // The killed child is still reaped by the waitpid below.
    if (late) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (late || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    // The trailing newline and other white space at either end are trimmed off.
    return std::string(Trim(text));
}

} // namespace plat
