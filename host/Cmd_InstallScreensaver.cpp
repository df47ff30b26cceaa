// somnex install-screensaver: put a compiled package where a person's screensavers live and say
// how XScreenSaver runs it.
#include "host/CommandLine.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace host {

namespace {
namespace fs = std::filesystem;

// Picks XDG_DATA_HOME when it is set and non-empty, otherwise HOME/.local/share, otherwise
// ./.local/share. For example, with XDG_DATA_HOME unset and HOME=/home/u the folder is
// /home/u/.local/share/somnex/screensavers.
fs::path ScreensaverFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base =
        data && *data ? fs::path(data) : fs::path(home && *home ? home : ".") / ".local" / "share";
    return base / "somnex" / "screensavers";
}

// Only a package that starts with a program can run on its own.
bool StartsWithProgram(const fs::path& file) {
    char magic[4] = {};
    std::ifstream in(file, std::ios::binary);
    // A file shorter than four bytes makes read fail, so it counts as no program. The four bytes
    // checked are the ELF header's signature.
    return in.read(magic, 4) && magic[0] == 0x7F && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
}

int InstallScreensaver(const Args& args) {
    const std::string package = OnePositional(ParseArgs(args), "install-screensaver", "a PACKAGE");
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable path from throwing; it simply counts
    // as no regular file.
    if (!fs::is_regular_file(package, ec)) return Fail("there is no package \"" + package + "\"");
    if (!StartsWithProgram(package))
        return Fail("\"" + package +
                    "\" holds no player (compiled with --data-only?); it cannot run on its own");

    const fs::path folder = ScreensaverFolder();
    // A failure here is not reported on its own; mkstemp below then fails and names the folder.
    fs::create_directories(folder, ec);
    const fs::path target = folder / fs::path(package).filename();
    // Copied beside its place and renamed into it: a screensaver running from there never sees
    // half a file.
    std::string temp = (folder / ".install-XXXXXX").string();
    // mkstemp overwrites the XXXXXX in temp with a unique name and creates the file. Keeping it in
    // the target folder keeps the rename below within one filesystem.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Fail("cannot write to " + folder.string());
    ::close(fd);
    // overwrite_existing is needed because mkstemp has already created the empty temporary file.
    fs::copy_file(package, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::permissions(temp,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec,
                        ec);
    // rename replaces an installed package of the same file name in a single step.
    if (!ec) fs::rename(temp, target, ec);
    // A failure in the copy, the permission change or the rename lands here; the temporary file is
    // removed so no .install-* file is left behind.
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return Fail("cannot install " + target.string() + ": " + ec.message());
    }
    std::printf("installed %s\n"
                "For XScreenSaver, add this line to the programs: list in ~/.xscreensaver:\n"
                "  \"%s\" %s -root \\n\\\n",
                target.c_str(), fs::path(package).stem().c_str(), target.c_str());
    return kOk;
}

const HostCommandRegistrar command(
    {"install-screensaver", "PACKAGE",
     "Copy a compiled screensaver to ~/.local/share/somnex/screensavers and print its XScreenSaver line.",
     "The package is copied (replacing one of the same name) and made executable. XScreenSaver\n"
     "runs it with -root, where the player draws into the window XScreenSaver gives it.",
     InstallScreensaver});
} // namespace

} // namespace host
