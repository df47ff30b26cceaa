#include "platform/fs/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace plat {

namespace {

// Kernel file systems whose "regular files" are generated on reading (and may be secrets of the
// reading process, such as /proc/self/environ).
bool IsKernelFileSystem(long type) {
    switch (static_cast<unsigned long>(type)) {
    case 0x9fa0:     // proc
    case 0x62656572: // sysfs
    case 0x64626720: // debugfs
    case 0x74726163: // tracefs
    case 0x73636673: // securityfs
    case 0x27e0eb:   // cgroup
    case 0x63677270: // cgroup2
    case 0x6e736673: // nsfs
    case 0xcafe4a11: // bpf
    case 0x50495045: // pipefs
    case 0x534f434b: // sockfs
        return true;
    default:
        return false;
    }
}

} // namespace

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool RegularFile::Open(const std::string& path, std::string& reason) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // O_NONBLOCK: opening a FIFO for reading must not wait for a writer; cleared once the file
    // is known to be regular.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    struct statfs sfs {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        reason = "not a regular file";
        return false;
    }
    if (::fstatfs(fd, &sfs) == 0 && IsKernelFileSystem(sfs.f_type)) {
        ::close(fd);
        reason = "a system file, not a regular file";
        return false;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = fd;
    size_ = st.st_size;
    return true;
}

long long RegularFile::Size() const {
    return size_;
}

long long RegularFile::Read(void* buffer, size_t n) {
    size_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < n) {
        ssize_t got = ::read(fd_, out + done, n - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += size_t(got);
    }
    return static_cast<long long>(done);
}

} // namespace plat
