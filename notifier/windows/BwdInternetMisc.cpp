/*
 * Maps the numeric mode of ShellOpen onto a shell verb, a working folder and a show command, then
 * hands the call to the platform shell and returns its result.
 */
#include "notifier/windows/BwdInternetMisc.h"

#include "platform/shell/Shell.h"

namespace heraldex {

namespace {
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    // The folder keeps its trailing separator, so "C:\docs\a.txt" gives "C:\docs\"; a bare name
    // with no slash gives an empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
} // namespace

int ShellOpen(int Mode, const std::string& Target, void*) {
    using plat::ShowCommand;
    switch (Mode) {
    case 0:
    case 1:
        return plat::ShellExecute("Open", Target, FolderOf(Target), ShowCommand::Show);
    case 2:
    case 5:
        return plat::ShellExecute("Open", Target, "", ShowCommand::Show);
    case 3:
        return plat::ShellExecute("open", Target, "", ShowCommand::Normal);
    case 4:
        return plat::ShellExecute("open", "mailto:" + Target, "", ShowCommand::Normal);
    default:
        return -1;
    }
}

} // namespace heraldex
