/*
 * Wraps std::filesystem and POSIX calls for the engine. The std::filesystem calls use the
 * error_code overloads, so their failures come back as false or empty results instead of
 * exceptions. Each call also treats an empty path as a failure, except NativeAbsolutePath, which
 * maps it to the current folder.
 */
#include "platform/fs/FileSystem.h"
#include "platform/fs/SameFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace plat {

namespace fs = std::filesystem;

bool FileExists(const std::string& path) {
    std::error_code ec;
    // An error from exists leaves the result false; folders are excluded.
    return !path.empty() && fs::exists(path, ec) && !fs::is_directory(path, ec);
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool CreateDir(const std::string& path) {
    std::error_code ec;
    // create_directory gives false when the folder already exists.
    return !path.empty() && fs::create_directory(path, ec);
}

bool CopyFile(const std::string& src, const std::string& dst, bool failIfExists) {
    std::error_code ec;
    // A missing source or a folder as the destination is refused before any copy starts.
    if (!FileExists(src) || DirectoryExists(dst)) return false;
    auto options = failIfExists ? fs::copy_options::none : fs::copy_options::overwrite_existing;
    // With failIfExists and an existing dst, copy_file reports an error, so the result is false.
    return fs::copy_file(src, dst, options, ec) && !ec;
}

bool DeleteFile(const std::string& path) {
    std::error_code ec;
    return FileExists(path) && fs::remove(path, ec);
}

bool RemoveDir(const std::string& path) {
    std::error_code ec;
    return DirectoryExists(path) && fs::remove(path, ec);
}

std::string GetCurrentDir() {
    std::error_code ec;
    return fs::current_path(ec).string();
}

bool SetCurrentDir(const std::string& path) {
    return !path.empty() && ::chdir(path.c_str()) == 0;
}

std::string NativeAbsolutePath(const std::string& path) {
    if (path.empty()) return GetCurrentDir();
    std::error_code ec;
    // "." and ".." are resolved without touching the disk; for example, "/a/./b/../c" becomes
    // "/a/c".
    fs::path full = fs::absolute(path, ec).lexically_normal();
    std::string s = full.string();
    // lexically_normal keeps a trailing separator for "dir/", which callers rely on for folders.
    return s;
}

bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    struct stat sa {
    }, sb{};
    bool ha = ::stat(a.c_str(), &sa) == 0, hb = ::stat(b.c_str(), &sb) == 0;
    // When both paths exist, device and inode decide, so hard links and different spellings match.
    // Otherwise the normalized absolute paths are compared as text.
    if (ha && hb) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return NativeAbsolutePath(a) == NativeAbsolutePath(b);
}

std::string ShortPathName(const std::string& path) {
    // The path is returned unchanged.
    return path;
}

} // namespace plat
