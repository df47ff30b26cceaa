/*
 * Makes a private working folder named PREFIX-PID-XXXXXX and deletes it with its contents when the
 * TempFolder goes. Create first sweeps the parent for same-prefix folders whose process is not
 * alive, and FolderOwner finds that process by reading the pid back out of the name.
 */
#include "platform/fs/TempFolder.h"

#include "platform/fs/AtomicFile.h"

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace plat {

namespace {

// The process id in NAME = PREFIX-PID-XXXXXX, or 0 when the name is not of that form.
long FolderOwner(const std::string& name, const std::string& prefix) {
    // The shortest match is prefix, dash, one digit, dash and six characters, hence prefix + 9;
    // e.g. prefix "b" needs at least 10 characters, as in "b-7-abc123".
    if (name.size() < prefix.size() + 9 || name.compare(0, prefix.size() + 1, prefix + "-") != 0) return 0;
    size_t at = prefix.size() + 1, dash = name.find('-', at);
    // At most nine digits, so the sum below cannot overflow a long; "b-1234-abc123" gives 1234.
    if (dash == std::string::npos || dash == at || name.size() - dash - 1 != 6 || dash - at > 9) return 0;
    long pid = 0;
    for (size_t i = at; i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

} // namespace

std::string SystemTempFolder() {
    const char* dir = ::getenv("TMPDIR");
    std::string path = dir && *dir ? dir : "/tmp";
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool TempFolder::Create(const std::string& parent, const std::string& prefix) {
    std::string where = parent.empty() ? SystemTempFolder() : parent;
    while (where.size() > 1 && where.back() == '/') where.pop_back();
    RemoveStaleTempFolders(where, prefix);
    std::string pattern = where + "/" + prefix + "-" + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) return false;
    path_ = pattern;
    return true;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void RemoveStaleTempFolders(const std::string& parent, const std::string& prefix) {
    DIR* d = ::opendir(parent.c_str());
    if (!d) return;
    std::vector<std::string> stale;
    // Names are collected first and removed only after closedir, so the folder is not changed
    // while it is being read; "." and names of any other form give 0 and are skipped.
    while (dirent* e = ::readdir(d)) {
        long pid = FolderOwner(e->d_name, prefix);
        if (pid > 0 && !ProcessAlive(pid)) stale.emplace_back(e->d_name);
    }
    ::closedir(d);
    std::error_code ec;
    for (const std::string& n : stale) {
        // Only a real folder: a link of that name is removed, never followed.
        std::filesystem::path p = std::filesystem::path(parent) / n;
        if (std::filesystem::is_symlink(p, ec))
            std::filesystem::remove(p, ec);
        else
            std::filesystem::remove_all(p, ec);
    }
}

} // namespace plat
