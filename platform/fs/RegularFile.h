#pragma once
// Opening a file that a project names: only a regular file on a real file system is read, so a
// FIFO, a device or a kernel file (/proc, /sys) named by a hostile project neither blocks a
// build nor leaks into a package.
#include <string>

namespace plat {

// An open read-only descriptor, closed when the object goes.
class RegularFile {
public:
    RegularFile() = default;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    RegularFile(RegularFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    RegularFile& operator=(RegularFile&& other) noexcept;
    ~RegularFile();

    // Opens path without following it into a FIFO or device. On failure the object stays closed
    // and reason says why in a few words ("not a regular file", "cannot be opened: ...").
    bool Open(const std::string& path, std::string& reason);
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    long long Size() const; // at the moment of opening
    // Reads up to n bytes (fewer only at the end of the file); -1 on a read error.
    long long Read(void* buffer, size_t n);

private:
    int fd_ = -1;
    long long size_ = 0;
};

} // namespace plat
