#pragma once
// One writer at a time per project file, across processes: an advisory lock on the project file
// itself, held from open to close. Saving replaces the file by a rename, so a waiter that gets the
// lock checks that the name still leads to the file it locked, and otherwise locks the new one.
#include <chrono>
#include <string>
#include <sys/types.h>

namespace somnex {

class TProjectFileLock {
public:
    TProjectFileLock() = default;
    TProjectFileLock(TProjectFileLock&& other) noexcept;
    TProjectFileLock& operator=(TProjectFileLock&& other) noexcept;
    TProjectFileLock(const TProjectFileLock&) = delete;
    TProjectFileLock& operator=(const TProjectFileLock&) = delete;
    ~TProjectFileLock() { Release(); }

    enum class TResult { Locked, Busy, Failed };
    /// Waits up to Wait while another holds the lock of Path; Failed when Path cannot be opened.
    TResult Acquire(const std::string& Path, std::chrono::milliseconds Wait);
    /// Also holds the lock of a file just written to replace the project (by a rename), so nobody
    /// gets in between the replacement and Release. False when it cannot be locked.
    bool AlsoHold(const std::string& Path);
    void Release();
    bool Held() const { return fd_ >= 0; }
    /// True when this is the lock of the file Path names now.
    bool Covers(const std::string& Path) const;

    /// How long an open waits for another writer of the same project (30 seconds).
    static std::chrono::milliseconds Wait();
    static void SetWait(std::chrono::milliseconds Wait);

private:
    int fd_ = -1;
    int also_ = -1;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

} // namespace somnex
