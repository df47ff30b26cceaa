#pragma once
// The system calls that change files. Every writer goes through this one interface, so a test can
// install one that fails at the Nth call and check that each failure leaves the old file whole.
// Results and errno as the system calls have them.
#include <sys/types.h>

#include <string>

namespace plat {

class FileIo {
public:
    virtual ~FileIo() = default;
    virtual int Open(const std::string& path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Close(int fd);
    virtual int Fchmod(int fd, mode_t mode);
    // Gives the unnamed file open on fd (O_TMPFILE) the name path.
    virtual int Link(int fd, const std::string& path);
    virtual int Rename(const std::string& from, const std::string& to);
    // As Rename, but fails with EEXIST when `to` exists.
    virtual int RenameNoReplace(const std::string& from, const std::string& to);
    virtual int Unlink(const std::string& path);
    virtual int MakeDir(const std::string& path, mode_t mode);
    virtual int RemoveDir(const std::string& path);
};

// The interface in use: the system's, unless a test installed another.
FileIo& Io();

// Installs io for the lifetime of the object (tests only; not for use while other threads write).
class ScopedFileIo {
public:
    explicit ScopedFileIo(FileIo& io);
    ~ScopedFileIo();
    ScopedFileIo(const ScopedFileIo&) = delete;
    ScopedFileIo& operator=(const ScopedFileIo&) = delete;

private:
    FileIo* previous_;
};

} // namespace plat
