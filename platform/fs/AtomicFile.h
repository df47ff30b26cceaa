#pragma once
// The one way a file is written: its new content goes to a temporary file in the target's folder,
// which replaces the target in one rename only when it is complete. A failure, a refusal or a
// killed process leaves the old file exactly as it was (or no file), and no temporary file is
// left behind: the temporary file stays unnamed while it is written where the file system allows,
// and otherwise carries the writer's process id so the next writer of the same target removes it
// once that process is gone.
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace plat {

// Where a writer puts the new content.
class FileSink {
public:
    // False when the bytes could not be written; the replacement then fails with that error.
    bool Write(const void* data, size_t size);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }
    int Error() const { return error_; }

private:
    friend class AtomicWrite;
    explicit FileSink(int fd) : fd_(fd) {}
    int fd_;
    int error_ = 0;
};

struct ReplaceOptions {
    // Replace the file a symbolic link points to (a document), or the name itself (an output
    // that must never be written through a planted link).
    bool FollowLink = true;
    // False: fail with EEXIST when the target exists instead of replacing it.
    bool Replace = true;
    // The mode of a new file (before the umask); a replaced file keeps its own.
    mode_t Mode = 0666;
};

using SinkWriter = std::function<bool(FileSink&)>;
using NamedWriter = std::function<bool(const std::string& tempPath)>;

// Replaces target with what write puts into the sink. False (with the system's error text in
// *error when given) when anything failed or write returned false; exceptions from write pass
// through after the temporary file is gone. Either way the old target is untouched.
bool ReplaceFile(const std::string& target, const SinkWriter& write, std::string* error = nullptr,
                 const ReplaceOptions& options = {});

// As ReplaceFile for content that something else writes by name (a database library, a save
// through another interface): make creates tempPath, which then replaces target.
bool ReplaceFileByName(const std::string& target, const NamedWriter& make, std::string* error = nullptr,
                       const ReplaceOptions& options = {});

// Copies src (a regular file) to dst through a temporary file; with replace false an existing dst
// is left alone and the result is false.
bool CopyFileAtomic(const std::string& src, const std::string& dst, bool replace,
                    std::string* error = nullptr);

// A fresh name beside target for a temporary file owned by this process: ".NAME.~PID-N".
std::string TempNameBeside(const std::string& target);

// Removes the temporary files of target (".NAME.~PID-N", "NAME.~PID-N") whose process is gone.
void RemoveStaleTemps(const std::string& target);

// Whether a process with this id runs (a process of another user counts as running).
bool ProcessAlive(long pid);

// The process id a temporary name ending in ".~PID-N" carries, or 0.
long TempOwner(std::string_view name);

} // namespace plat
