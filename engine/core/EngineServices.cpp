/*
 * Message-box helpers over plat::ShowMessageBox that make every box application-modal and share
 * one caption, and a recursive folder creator. The caption lives in a function-local static.
 */
#include "engine/core/EngineServices.h"

#include "brindlewood/EngineError.h"
#include "platform/fs/FileSystem.h"
#include "platform/ui/MessageBox.h"

#include <cstdlib>

namespace somnex {

namespace {
std::string& Caption() {
    // A host that reaches the library only through its entry points names itself here.
    static std::string caption = [] {
        const char* text = std::getenv("SOMNEX_MESSAGE_CAPTION");
        return std::string(text ? text : "");
    }();
    return caption;
}
} // namespace

const std::string& MessageCaption() {
    return Caption();
}
void SetMessageCaption(const std::string& caption) {
    Caption() = caption;
}

int EngineMessageBox(const std::string& Caption, const std::string& Text, uint32_t Flags) {
    return plat::ShowMessageBox(Caption, Text, Flags | plat::MB_APPLMODAL);
}

void ShowInfo(const std::string& Text, uint32_t Flags) {
    EngineMessageBox(MessageCaption(), Text, Flags);
}

void ShowError(const std::string& Text, uint32_t Flags) {
    EngineMessageBox(MessageCaption(), Text, Flags);
}

int AskYesNo(const std::string& Text, uint32_t Flags) {
    return EngineMessageBox(MessageCaption(), Text, Flags + plat::MB_YESNO + plat::MB_DEFBUTTON2);
}

bool FolderExists(const std::string& Path) {
    return plat::DirectoryExists(Path);
}

bool CreateFolderPath(const std::string& Path) {
    if (Path.empty()) throw EngineError("Unable to create directory");
    std::string dir = Path;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // The root is this platform's bare drive; a relative name's parent is the current folder.
    if (dir == "/" || FolderExists(dir)) return true;
    size_t slash = dir.rfind('/');
    // For "/a/b" the recursion goes "/a/", trimmed to "/a", then "/", which returns true; "/a" and
    // then "/a/b" are created on the way back. A name with no slash is created directly.
    if (slash != std::string::npos && !CreateFolderPath(dir.substr(0, slash + 1))) return false;
    // A failed CreateDir still succeeds when the folder exists by then.
    return plat::CreateDir(dir) || FolderExists(dir);
}

void AbstractError() {
    throw EngineError("Abstract Error");
}

} // namespace somnex
