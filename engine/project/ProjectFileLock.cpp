/*
 * Implements the project file lock with flock on descriptors opened read-only. Acquire retries
 * until it holds an exclusive lock on the file Path still names, pausing between busy tries.
 * AlsoHold locks one more file without waiting, and Release closes both descriptors. dev_ and ino_
 * record the locked file, so Covers can tell whether Path still names it.
 */
#include "engine/project/ProjectFileLock.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace somnex {
namespace {

// The default wait, 30000 ms, is atomic, so Wait and SetWait may run on different threads.
std::atomic<int64_t> gWaitMs{30000};

bool SameFile(const struct stat& a, dev_t dev, ino_t ino) {
    return a.st_dev == dev && a.st_ino == ino;
}

} // namespace

// The moved-from lock is left holding no descriptors, so its destructor releases nothing.
TProjectFileLock::TProjectFileLock(TProjectFileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), also_(std::exchange(other.also_, -1)), dev_(other.dev_),
      ino_(other.ino_) {}

TProjectFileLock& TProjectFileLock::operator=(TProjectFileLock&& other) noexcept {
    if (this != &other) {
        // This lock's own hold is dropped before it takes over the other's.
        Release();
        fd_ = std::exchange(other.fd_, -1);
        also_ = std::exchange(other.also_, -1);
        dev_ = other.dev_;
        ino_ = other.ino_;
    }
    return *this;
}

TProjectFileLock::TResult TProjectFileLock::Acquire(const std::string& Path, std::chrono::milliseconds Wait) {
    // Any earlier hold is dropped first, even if this call then fails.
    Release();
    const auto deadline = std::chrono::steady_clock::now() + Wait;
    // Pauses double from 2 ms up to 50 ms (2, 4, 8, 16, 32, 50, 50...), each cut to the time left
    // before the deadline.
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
        int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) return TResult::Failed;
        struct stat mine, named;
        // Every try opens the name afresh: a writer that saved in the meantime replaced the file.
        int rc;
        // LOCK_NB never blocks; an interrupted call is retried at once.
        do rc = ::flock(fd, LOCK_EX | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        if (rc == 0) {
            // Locked, but if Path now names a different file, the lock is closed and the loop
            // retries at once, with no pause and no deadline check.
            if (::fstat(fd, &mine) == 0 && ::stat(Path.c_str(), &named) == 0 &&
                SameFile(named, mine.st_dev, mine.st_ino)) {
                fd_ = fd;
                dev_ = mine.st_dev;
                ino_ = mine.st_ino;
                return TResult::Locked;
            }
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        // Only a lock held by someone else leads to waiting; any other error fails at once.
        if (error != EWOULDBLOCK) return TResult::Failed;
        const auto now = std::chrono::steady_clock::now();
        // A Wait of zero gives a single try: Busy at the first refusal.
        if (now >= deadline) return TResult::Busy;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

bool TProjectFileLock::AlsoHold(const std::string& Path) {
    // An extra hold needs the main lock held.
    if (fd_ < 0) return false;
    // A second call replaces the earlier extra hold.
    if (also_ >= 0) ::close(also_);
    also_ = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    // No waiting here: a lock held elsewhere returns false and leaves also_ at -1.
    if (also_ >= 0 && ::flock(also_, LOCK_EX | LOCK_NB) == 0) return true;
    if (also_ >= 0) ::close(also_);
    also_ = -1;
    return false;
}

void TProjectFileLock::Release() {
    // Closing the only descriptor releases a lock.
    if (also_ >= 0) ::close(also_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = also_ = -1;
}

bool TProjectFileLock::Covers(const std::string& Path) const {
    struct stat named;
    // False when nothing is held or Path cannot be stat'ed.
    return fd_ >= 0 && ::stat(Path.c_str(), &named) == 0 && SameFile(named, dev_, ino_);
}

std::chrono::milliseconds TProjectFileLock::Wait() {
    return std::chrono::milliseconds(gWaitMs.load());
}

void TProjectFileLock::SetWait(std::chrono::milliseconds Wait) {
    gWaitMs = Wait.count();
}

} // namespace somnex
