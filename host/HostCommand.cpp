/*
 * Keeps the table of host commands, which each command file fills through a static registrar, and
 * the stderr and executable-folder helpers that commands share.
 */
#include "host/HostCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace host {

namespace {
// A function-local static, so the table exists before the first registrar's constructor uses it,
// whatever order other files' static objects start in.
std::vector<HostCommand>& Table() {
    static std::vector<HostCommand> table;
    return table;
}
} // namespace

const std::vector<HostCommand>& Commands() {
    return Table();
}

HostCommandRegistrar::HostCommandRegistrar(const HostCommand& command) {
    auto& t = Table();
    t.push_back(command);
    // Sorted after every insertion, so Commands() lists names alphabetically whatever order
    // registration happened in.
    std::sort(t.begin(), t.end(), [](const HostCommand& a, const HostCommand& b) {
        return std::string_view(a.Name) < std::string_view(b.Name);
    });
}

int Fail(const std::string& text, int code) {
    std::fprintf(stderr, "somnex: %s\n", text.c_str());
    return code;
}

std::string ExecutableFolder() {
    std::error_code ec;
    // Reads the /proc link to the running executable; if that fails, "./" makes later paths
    // relative to the current folder.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    return exe.parent_path().string() + "/";
}

} // namespace host
