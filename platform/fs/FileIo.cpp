/*
 * Gives file changes one replaceable interface. The base FileIo forwards each call to the matching
 * system call. Io() returns the current instance through an atomic pointer, which ScopedFileIo
 * swaps in and later restores.
 */
#include "platform/fs/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace plat {

namespace {
FileIo gSystemIo;
// Atomic, so loading the pointer in Io() is well defined while a test swaps it.
std::atomic<FileIo*> gIo{&gSystemIo};
} // namespace

int FileIo::Open(const std::string& path, int flags, mode_t mode) {
    return ::open(path.c_str(), flags, mode);
}

ssize_t FileIo::Write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}

int FileIo::Close(int fd) {
    return ::close(fd);
}

int FileIo::Fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int FileIo::Link(int fd, const std::string& path) {
    // Linking the /proc/self/fd entry with AT_SYMLINK_FOLLOW names the open file itself, even an
    // O_TMPFILE file that has no name.
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
}

int FileIo::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int FileIo::RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL and ENOSYS mean the flag or the call is unsupported. Any other error, such as EEXIST,
    // is returned as it is.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the flag: a hard link refuses an existing name just as well.
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    ::unlink(from.c_str());
    return 0;
}

int FileIo::Unlink(const std::string& path) {
    return ::unlink(path.c_str());
}

int FileIo::MakeDir(const std::string& path, mode_t mode) {
    return ::mkdir(path.c_str(), mode);
}

int FileIo::RemoveDir(const std::string& path) {
    return ::rmdir(path.c_str());
}

FileIo& Io() {
    return *gIo.load();
}

// exchange installs io and returns the old pointer in one step. Each destructor restores its own
// predecessor, so nested scopes unwind in reverse order.
ScopedFileIo::ScopedFileIo(FileIo& io) : previous_(gIo.exchange(&io)) {}

ScopedFileIo::~ScopedFileIo() {
    gIo.store(previous_);
}

} // namespace plat
