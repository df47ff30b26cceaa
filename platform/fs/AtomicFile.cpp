/*
 * Writes files by filling a temporary file beside the target and renaming it over the target.
 * ReplaceFile runs AtomicWrite::Run, which opens an unnamed O_TMPFILE file or, where that is
 * unsupported, a named temporary from TempNameBeside. The caller's writer fills it through a
 * FileSink, and the file is then named and committed by rename. ReplaceFileByName lets the caller
 * create the named temporary file itself. Both entry points first call RemoveStaleTemps, which
 * uses TempOwner and ProcessAlive to delete temporaries of dead processes. The file-changing calls
 * go through Io(), so a test can inject failures.
 */
#include "platform/fs/AtomicFile.h"

#include "platform/fs/FileIo.h"
#include "platform/fs/RegularFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace plat {

namespace {

// Makes temporary names unique among the threads of one process; the process id in the name
// separates processes.
std::atomic<unsigned> gCounter{0};

struct Place {
    std::string target, dir, name;
};

// With followLink, a symbolic link is replaced by its resolved path, so the link stays and the
// file it points to is replaced. If realpath fails, the link path is kept. For example, "/a/b.txt"
// gives dir "/a" and name "b.txt", "/x" gives dir "/", and "b.txt" gives dir ".".
Place PlaceOf(const std::string& path, bool followLink) {
    Place p;
    p.target = path;
    struct stat st {};
    if (followLink && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved)) p.target = resolved;
    }
    size_t slash = p.target.rfind('/');
    p.dir = slash == std::string::npos ? "." : slash == 0 ? "/" : p.target.substr(0, slash);
    p.name = p.target.substr(slash == std::string::npos ? 0 : slash + 1);
    return p;
}

void SetError(std::string* error, int err) {
    // An error code of zero is reported as EIO, so a failure never shows the text of success.
    if (error) *error = std::strerror(err ? err : EIO);
}

int Commit(const Place& p, const std::string& temp, const ReplaceOptions& options) {
    return options.Replace ? Io().Rename(temp, p.target) : Io().RenameNoReplace(temp, p.target);
}

// A replaced file keeps its mode; a new one has options.Mode less the umask from its open.
bool KeepMode(int fd, const Place& p) {
    struct stat st {};
    // When the target is missing or not a regular file, there is nothing to keep, and the mode
    // from the open stands.
    if (::stat(p.target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits.
    return Io().Fchmod(fd, st.st_mode & 07777) == 0;
}

} // namespace

bool FileSink::Write(const void* data, size_t size) {
    if (error_) return false;
    auto* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = Io().Write(fd_, p, size);
        // An interrupted write is retried. A write of zero bytes is recorded as ENOSPC so the loop
        // cannot spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The error sticks: every later Write returns false at once.
            error_ = n < 0 ? errno : ENOSPC;
            return false;
        }
        p += n;
        size -= size_t(n);
    }
    return true;
}

// Runs one replacement; a class so FileSink can stay closed to callers.
class AtomicWrite {
public:
    static bool Run(const std::string& target, const SinkWriter& write, std::string* error,
                    const ReplaceOptions& options) {
        Place p = PlaceOf(target, options.FollowLink);
        RemoveStaleTemps(p.target);
        // This check only fails early; RenameNoReplace in Commit still refuses a target that
        // appears after it.
        if (!options.Replace && ::access(p.target.c_str(), F_OK) == 0) {
            SetError(error, EEXIST);
            return false;
        }
        std::string temp = TempNameBeside(p.target);
        // Unnamed while it is written: a killed writer leaves nothing behind.
        int fd = Io().Open(p.dir, O_TMPFILE | O_WRONLY | O_CLOEXEC, options.Mode);
        bool named = false;
        // These errors mean the kernel or file system does not support O_TMPFILE. The fallback
        // uses a named file with O_EXCL, so an existing name is never reused.
        if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            fd = Io().Open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, options.Mode);
            named = true;
        }
        if (fd < 0) {
            SetError(error, errno);
            return false;
        }
        int err = 0;
        bool ok = false;
        try {
            FileSink sink(fd);
            ok = KeepMode(fd, p);
            if (!ok) err = errno;
            if (ok) {
                ok = write(sink);
                // A writer that returns false without a sink error fails with ECANCELED.
                if (!ok) err = sink.Error() ? sink.Error() : ECANCELED;
            }
        } catch (...) {
            Io().Close(fd);
            if (named) Io().Unlink(temp);
            throw;
        }
        if (ok && !named) {
            // The unnamed file gets a name only after writing has succeeded, so an incomplete file
            // is never visible.
            ok = Io().Link(fd, temp) == 0;
            if (!ok) err = errno;
            named = ok;
        }
        // A close failure counts only when everything before it succeeded, so err keeps the first
        // error.
        if (Io().Close(fd) != 0 && ok) ok = false, err = errno;
        if (ok && Commit(p, temp, options) != 0) ok = false, err = errno;
        if (!ok) {
            // The target is touched only by a successful Commit, so on failure only the temporary
            // name is removed.
            if (named) Io().Unlink(temp);
            SetError(error, err);
        }
        return ok;
    }
};

bool ReplaceFile(const std::string& target, const SinkWriter& write, std::string* error,
                 const ReplaceOptions& options) {
    return AtomicWrite::Run(target, write, error, options);
}

bool ReplaceFileByName(const std::string& target, const NamedWriter& make, std::string* error,
                       const ReplaceOptions& options) {
    Place p = PlaceOf(target, options.FollowLink);
    RemoveStaleTemps(p.target);
    std::string temp = TempNameBeside(p.target);
    bool ok = false;
    // This is the error reported when make returns false.
    int err = ECANCELED;
    try {
        ok = make(temp);
    } catch (...) {
        Io().Unlink(temp);
        throw;
    }
    struct stat st {};
    // When make reports success but created nothing at tempPath, the call fails with ENOENT
    // instead of renaming a missing file.
    if (ok && ::lstat(temp.c_str(), &st) != 0) ok = false, err = ENOENT;
    if (ok && Commit(p, temp, options) != 0) ok = false, err = errno;
    if (!ok) {
        // This runs even when the temporary file was never created, and its result is ignored.
        Io().Unlink(temp);
        SetError(error, err);
    }
    return ok;
}

bool CopyFileAtomic(const std::string& src, const std::string& dst, bool replace, std::string* error) {
    RegularFile in;
    std::string reason;
    if (!in.Open(src, reason)) {
        if (error) *error = reason;
        return false;
    }
    ReplaceOptions options;
    options.Replace = replace;
    return ReplaceFile(
        dst,
        [&](FileSink& out) {
            // The buffer is 64 KiB. A read error leaves the sink without an error, so the failure
            // text is that of ECANCELED.
            std::vector<char> buffer(1 << 16);
            for (;;) {
                long long n = in.Read(buffer.data(), buffer.size());
                if (n < 0) return false;
                if (n == 0) return true;
                if (!out.Write(buffer.data(), size_t(n))) return false;
            }
        },
        error, options);
}

std::string TempNameBeside(const std::string& target) {
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = target.substr(slash == std::string::npos ? 0 : slash + 1);
    // For example, "/d/report.txt" in process 1234 with counter 7 gives "/d/.report.txt.~1234-7".
    return dir + "." + name + ".~" + std::to_string(::getpid()) + "-" + std::to_string(gCounter.fetch_add(1));
}

long TempOwner(std::string_view name) {
    size_t mark = name.rfind(".~");
    if (mark == std::string_view::npos) return 0;
    std::string_view rest = name.substr(mark + 2);
    size_t dash = rest.find('-');
    // Rejects an empty process id, a missing dash and an empty counter; for example, "x.~12-"
    // gives 0.
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
    long pid = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (i == dash) continue;
        if (c < '0' || c > '9') return 0;
        if (i < dash) {
            // Checking before multiplying keeps the value far from overflowing a long.
            if (pid > 100000000) return 0;
            pid = pid * 10 + (c - '0');
        }
    }
    return pid;
}

bool ProcessAlive(long pid) {
    if (pid <= 0) return false;
    // Signal 0 only tests that the process exists; EPERM means it exists but belongs to another
    // user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

void RemoveStaleTemps(const std::string& target) {
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    std::string name = target.substr(slash == std::string::npos ? 0 : slash + 1);
    if (name.empty()) return;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> stale;
    const std::string hidden = "." + name + ".~", plain = name + ".~";
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (!n.starts_with(hidden) && !n.starts_with(plain)) continue;
        // Only our own pattern, with nothing between the name and the mark.
        size_t mark = n.rfind(".~");
        // rfind finds the last mark. So ".a.~x.~5-1", the temporary of target "a.~x", has its mark
        // at 5 rather than 2 and is not taken for a temporary of "a".
        if (mark != (n.starts_with(hidden) ? hidden.size() - 2 : plain.size() - 2)) continue;
        long pid = TempOwner(n);
        // Files with no readable process id, or whose process still runs, are kept.
        if (pid > 0 && !ProcessAlive(pid)) stale.emplace_back(n);
    }
    ::closedir(d);
    // Deletion waits until the directory scan is closed, so the directory is not changed while
    // readdir walks it.
    for (const std::string& n : stale) ::unlink((dir + "/" + n).c_str());
}

} // namespace plat
