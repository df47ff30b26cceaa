#include "platform/profile/Profile.h"

#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileIo.h"
#include "platform/profile/ProfileDocument.h"
#include "platform/text/TextCodec.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace plat {
namespace {

struct FileKey {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};

    static FileKey Of(const struct stat& st) {
        return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    }
    bool operator==(const FileKey& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

// A descriptor that closes itself; cached entries keep one open for appending.
struct Fd {
    int fd = -1;
    Fd() = default;
    Fd(Fd&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            Reset();
            fd = std::exchange(o.fd, -1);
        }
        return *this;
    }
    ~Fd() { Reset(); }
    void Reset() {
        if (fd >= 0) close(fd);
        fd = -1;
    }
};

struct Entry {
    bool exists = false;
    Fd append; // open on the file the key describes
    mode_t mode = 0;
    FileKey key;
    ProfileDocument doc;
};

constexpr size_t kMaxCachedFiles = 32;
constexpr off_t kPage = 4096;

std::mutex gLock;
std::unordered_map<std::string, Entry> gCache;

bool ReadAll(int fd, std::string& out) {
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buf, size_t(n));
    }
}

// The cached document of path, reread when the file changed; nullptr when it cannot be read.
Entry* Load(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) return nullptr;
        Entry& e = gCache[path];
        if (e.exists) e = Entry{};
        return &e;
    }
    if (!S_ISREG(st.st_mode)) return nullptr;
    auto it = gCache.find(path);
    if (it != gCache.end() && it->second.exists && it->second.key == FileKey::Of(st)) return &it->second;

    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::string bytes;
    bool ok = fstat(fd, &st) == 0 && ReadAll(fd, bytes);
    close(fd);
    if (!ok) return nullptr;
    if (gCache.size() >= kMaxCachedFiles && it == gCache.end()) gCache.clear();
    Entry& e = gCache[path];
    e.append.Reset();
    e.exists = true;
    e.mode = st.st_mode & 07777;
    e.key = FileKey::Of(st);
    e.doc.Parse(bytes);
    return &e;
}

bool Restat(const std::string& path, Entry& e) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    e.exists = true;
    e.mode = st.st_mode & 07777;
    e.key = FileKey::Of(st);
    return true;
}

// A write(2) that stays within one page is never cut short by a fatal signal: the kernel checks
// for one only between pages. So such an append is all or nothing even when the process is killed.
bool AppendInPlace(const std::string& path, Entry& e, std::string_view bytes) {
    if (!e.exists || off_t(bytes.size()) > kPage - e.key.size % kPage) return false;
    if (e.append.fd < 0) e.append.fd = Io().Open(path, O_WRONLY | O_APPEND | O_CLOEXEC, 0);
    if (e.append.fd < 0) return false;
    ssize_t n;
    do n = Io().Write(e.append.fd, bytes.data(), bytes.size());
    while (n < 0 && errno == EINTR);
    struct stat st;
    if (n == ssize_t(bytes.size()) && fstat(e.append.fd, &st) == 0) {
        e.key = FileKey::Of(st);
        return true;
    }
    if (n > 0 && ftruncate(e.append.fd, e.key.size) != 0) {
        // Leave the rewrite to put the whole file right.
    }
    e.append.Reset();
    return false;
}

// The new content replaces the file (the one a link points to) in one rename; see AtomicFile.h.
bool ReplaceFile(const std::string& path, const std::string& content) {
    return plat::ReplaceFile(path, [&](FileSink& out) { return out.Write(content); });
}

bool NamesUsable(std::string_view section, std::string_view key) {
    auto breaks = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
    return !section.empty() && !key.empty() && !breaks(section) &&
           section.find(']') == std::string_view::npos && !breaks(key) &&
           key.find('=') == std::string_view::npos;
}

template <class Edit>
bool Modify(const std::string& path, Edit edit) {
    std::lock_guard lock(gLock);
    Entry* e = Load(path);
    if (!e) return false;
    std::string appended;
    ProfileDocument::Change change = edit(e->doc, appended);
    if (change == ProfileDocument::Change::None) return true;
    if (change == ProfileDocument::Change::Append && AppendInPlace(path, *e, appended)) return true;
    // Renaming over a read-only file would succeed; the platform refuses to write to one.
    bool ok = (!e->exists || faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) &&
              ReplaceFile(path, e->doc.Serialize());
    e->append.Reset();
    if (!ok || !Restat(path, *e)) {
        gCache.erase(path); // the document no longer matches the file
        return false;
    }
    return true;
}

// What a read into a buffer of bufferSize characters gives: up to a NUL, and never a character cut
// in two.
std::string Cut(std::string_view text, size_t bufferSize) {
    text = text.substr(0, text.find('\0'));
    return std::string(CutBytes(text, bufferSize ? bufferSize - 1 : 0));
}

} // namespace

std::string GetProfileString(const std::string& path, std::string_view section, std::string_view key,
                             std::string_view def, size_t bufferSize) {
    std::lock_guard lock(gLock);
    Entry* e = Load(path);
    std::string value;
    if (e && e->doc.Find(section, key, value)) return Cut(value, bufferSize);
    return Cut(def, bufferSize);
}

bool GetProfileRawValue(const std::string& path, std::string_view section, std::string_view key,
                        std::string& value) {
    std::lock_guard lock(gLock);
    Entry* e = Load(path);
    return e && e->doc.Find(section, key, value);
}

std::vector<std::pair<std::string, std::string>> GetProfileRawSection(const std::string& path,
                                                                      std::string_view section) {
    std::lock_guard lock(gLock);
    std::vector<std::pair<std::string, std::string>> result;
    if (Entry* e = Load(path)) {
        std::string value;
        for (std::string_view key : e->doc.Keys(section))
            if (e->doc.Find(section, key, value)) result.emplace_back(key, value);
    }
    return result;
}

std::vector<std::string> GetProfileKeys(const std::string& path, std::string_view section,
                                        size_t bufferSize) {
    std::lock_guard lock(gLock);
    std::vector<std::string> result;
    Entry* e = Load(path);
    if (!e || bufferSize < 2) return result;
    size_t room = bufferSize - 1; // the list's own terminator
    for (std::string_view key : e->doc.Keys(section)) {
        if (room < 2) break;
        size_t take = std::min(key.size(), room - 1);
        result.emplace_back(key.substr(0, take));
        room -= take + 1;
        if (take < key.size()) break;
    }
    return result;
}

std::vector<std::string> GetProfileSections(const std::string& path) {
    std::lock_guard lock(gLock);
    std::vector<std::string> result;
    if (Entry* e = Load(path))
        for (std::string_view name : e->doc.Sections()) result.emplace_back(name);
    return result;
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
    if (!NamesUsable(section, key)) return false;
    // A line break would start a new line of the file; what a read gives back is the first line.
    value = value.substr(0, value.find_first_of("\r\n"));
    return Modify(path, [&](ProfileDocument& doc, std::string& appended) {
        return doc.Write(section, key, value, appended);
    });
}

bool DeleteProfileKey(const std::string& path, std::string_view section, std::string_view key) {
    return Modify(path, [&](ProfileDocument& doc, std::string&) { return doc.DeleteKey(section, key); });
}

bool EraseProfileSection(const std::string& path, std::string_view section) {
    return Modify(path, [&](ProfileDocument& doc, std::string&) { return doc.EraseSection(section); });
}

std::string MergeProfileText(std::string_view base, std::string_view edited) {
    ProfileDocument result, now;
    result.Parse(base);
    now.Parse(edited);
    result.MergeFrom(now);
    return result.Serialize();
}

void FlushProfileCache() {
    std::lock_guard lock(gLock);
    gCache.clear();
}

} // namespace plat
