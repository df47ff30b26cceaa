/*
 * Copies, writes and reads whole project files. Copying and writing go through the platform's
 * atomic file helpers. Writing takes the permission bits of modeOf when it can be stat'ed, and
 * reading loads a regular file in 64 KiB chunks.
 */
#include "engine/project/ProjectFileCopy.h"

#include "platform/fs/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace somnex {

bool CopyProjectFile(const std::string& source, const std::string& target, bool overwrite) {
    return plat::CopyFileAtomic(source, target, overwrite);
}

bool WriteProjectFile(const std::string& content, const std::string& target, bool overwrite,
                      const std::string& modeOf) {
    plat::ReplaceOptions options;
    options.Replace = overwrite;
    struct stat like;
    // Only the permission bits (07777) are taken, not the file type; if modeOf cannot be stat'ed,
    // Mode keeps its ReplaceOptions default.
    if (::stat(modeOf.c_str(), &like) == 0) options.Mode = like.st_mode & 07777;
    return plat::ReplaceFile(
        target, [&](plat::FileSink& sink) { return sink.Write(content); }, nullptr, options);
}

bool ReadProjectFile(const std::string& path, std::string& content) {
    content.clear();
    // O_NONBLOCK stops open from hanging on a FIFO, which the regular-file check then turns away.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buffer[65536];
    while (ok) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // An interrupted read is retried. A count of 0 is end of file and success, and a negative
        // count is failure.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        content.append(buffer, size_t(n));
    }
    ::close(fd);
    // On false, content may already hold the part read before the error.
    return ok;
}

} // namespace somnex
