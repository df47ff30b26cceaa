/*
 * Lets SQLite open a byte range inside a larger file as a read-only database, without extracting
 * it. Each TMemberFile puts a unique name, mapped to its container, offset and size, in a
 * process-wide registry guarded by a mutex. MemberFileVfs tells a caller to open that name through
 * this VFS, which ensureVfs registers once, not as the default. vOpen looks the name up, opens the
 * container through the default VFS and keeps its own copy of the range. Reads are then shifted by
 * the offset and cut off at the size, writes fail as read-only, and locks do nothing.
 */
#include "engine/store/MemberFiles.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

namespace somnex {

namespace {

constexpr const char* kVfsName = "somnex-member";

// The container's path, and where its window starts and how long it is, in bytes.
struct Range {
    std::string container;
    int64_t offset = 0;
    int64_t size = 0;
};

// Function-local statics are built on first use; every access to the map is made under this lock.
std::mutex& registryLock() {
    static std::mutex m;
    return m;
}
std::map<std::string, Range>& registry() {
    static std::map<std::string, Range> r;
    return r;
}

// Copies the range out under the lock, so the caller still has it after the lock is dropped; a
// null name matches nothing.
bool lookup(const char* name, Range& out) {
    if (!name) return false;
    std::lock_guard lock(registryLock());
    auto it = registry().find(name);
    if (it == registry().end()) return false;
    out = it->second;
    return true;
}

// The open member: the container opened through the default VFS, seen through a window.
struct MemberFile {
    // Put first so that a pointer to this struct is also a valid sqlite3_file pointer.
    sqlite3_file base; // must come first: SQLite sees this struct as a sqlite3_file
    sqlite3_file* real;
    sqlite3_filename realName; // the real VFS wants a name made by SQLite
    int64_t offset;
    int64_t size;
};

sqlite3_vfs* defaultVfs() {
    return sqlite3_vfs_find(nullptr);
}

// vOpen also calls this to clean up after a failed open, so it accepts a real file with no methods
// and a null name.
int mClose(sqlite3_file* f) {
    auto* m = reinterpret_cast<MemberFile*>(f);
    int rc = SQLITE_OK;
    if (m->real) {
        if (m->real->pMethods) rc = m->real->pMethods->xClose(m->real);
        sqlite3_free(m->real);
        m->real = nullptr;
    }
    sqlite3_free_filename(m->realName);
    m->realName = nullptr;
    return rc;
}

// Reads from the container at offset + at, and never past the window. With size 1000, at 900 and
// amount 200, 100 bytes are read, the last 100 are zeroed, and a short read is returned. When `at`
// is past the end, nothing is read and the whole buffer is zeroed.
int mRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 at) {
    auto* m = reinterpret_cast<MemberFile*>(f);
    if (at < 0 || amount < 0) return SQLITE_IOERR_READ;
    int64_t available = at >= m->size ? 0 : std::min<int64_t>(amount, m->size - at);
    int rc = SQLITE_OK;
    if (available > 0) rc = m->real->pMethods->xRead(m->real, buffer, int(available), m->offset + at);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
    if (available < amount || rc == SQLITE_IOERR_SHORT_READ) {
        // SQLite wants the missing tail zeroed on a short read.
        if (available < amount)
            std::memset(static_cast<char*>(buffer) + available, 0, size_t(amount - available));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

// Writes and truncation are refused, since the container is opened read-only.
int mWrite(sqlite3_file*, const void*, int, sqlite3_int64) {
    return SQLITE_READONLY;
}
int mTruncate(sqlite3_file*, sqlite3_int64) {
    return SQLITE_READONLY;
}
// Nothing is ever written, so there is nothing to sync.
int mSync(sqlite3_file*, int) {
    return SQLITE_OK;
}
// Reports the window's size, not the container's, so SQLite sees the member as the whole file.
int mFileSize(sqlite3_file* f, sqlite3_int64* size) {
    *size = reinterpret_cast<MemberFile*>(f)->size;
    return SQLITE_OK;
}
// Used for both lock and unlock in kMethods; both succeed without locking anything, as the file is
// declared immutable.
int mLock(sqlite3_file*, int) {
    return SQLITE_OK;
}
int mCheckReserved(sqlite3_file*, int* out) {
    *out = 0;
    return SQLITE_OK;
}
int mFileControl(sqlite3_file*, int, void*) {
    return SQLITE_NOTFOUND;
}
int mSectorSize(sqlite3_file*) {
    return 512;
}
int mCharacteristics(sqlite3_file*) {
    // Immutable: SQLite takes no locks and looks for no journal.
    return SQLITE_IOCAP_IMMUTABLE;
}

// Version 1 methods: the shared-memory and fetch entries from the fourteenth on stay null and are
// never called.
const sqlite3_io_methods kMethods = {
    1,       mClose,         mRead,        mWrite,      mTruncate,        mSync,   mFileSize, mLock,
    mLock,   mCheckReserved, mFileControl, mSectorSize, mCharacteristics, nullptr, nullptr,   nullptr,
    nullptr, nullptr,        nullptr};

// Fields are cleared first so that mClose is harmless on every failure path. base.pMethods stays
// null until success, so SQLite does not call xClose on a failed open.
int vOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* m = reinterpret_cast<MemberFile*>(f);
    m->base.pMethods = nullptr;
    m->real = nullptr;
    m->realName = nullptr;
    Range range;
    // Only the main database lives in the container; a journal would mean a write.
    if (!(flags & SQLITE_OPEN_MAIN_DB) || !lookup(name, range)) return SQLITE_CANTOPEN;
    // The default VFS, saved in pAppData when this VFS was registered.
    sqlite3_vfs* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    m->real = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
    if (!m->real) return SQLITE_NOMEM;
    std::memset(m->real, 0, size_t(real->szOsFile));
    int realFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB;
    // The real VFS is given a name made by sqlite3_create_filename, with empty journal and WAL
    // names and no URI parameters.
    m->realName = sqlite3_create_filename(range.container.c_str(), "", "", 0, nullptr);
    int rc = m->realName ? real->xOpen(real, m->realName, m->real, realFlags, nullptr) : SQLITE_NOMEM;
    if (rc != SQLITE_OK) {
        mClose(f);
        return rc;
    }
    sqlite3_int64 containerSize = 0;
    // The range must lie inside the container. With a 10000-byte container, offset 8000 and size
    // 3000, 3000 > 10000 - 8000, so the open fails. The test subtracts rather than adding, so
    // offset + size cannot overflow.
    if (m->real->pMethods->xFileSize(m->real, &containerSize) != SQLITE_OK || range.offset < 0 ||
        range.size < 0 || range.offset > containerSize || range.size > containerSize - range.offset) {
        mClose(f);
        return SQLITE_CANTOPEN;
    }
    m->offset = range.offset;
    m->size = range.size;
    m->base.pMethods = &kMethods;
    if (outFlags) *outFlags = SQLITE_OPEN_READONLY;
    return SQLITE_OK;
}

int vDelete(sqlite3_vfs*, const char*, int) {
    return SQLITE_READONLY;
}
// Any registered name exists and every other name does not, whatever the flags, so SQLite never
// finds a journal or WAL beside a member.
int vAccess(sqlite3_vfs*, const char* name, int, int* out) {
    Range range;
    *out = lookup(name, range) ? 1 : 0;
    return SQLITE_OK;
}
// The name is copied unchanged (cut to `size`), so the name vOpen receives matches its registry
// key.
int vFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    sqlite3_snprintf(size, out, "%s", name);
    return SQLITE_OK;
}
// Randomness, sleep and time are passed on to the default VFS.
int vRandomness(sqlite3_vfs* vfs, int n, char* out) {
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return real->xRandomness(real, n, out);
}
int vSleep(sqlite3_vfs* vfs, int us) {
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return real->xSleep(real, us);
}
int vCurrentTime(sqlite3_vfs* vfs, double* out) {
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return real->xCurrentTime(real, out);
}
int vLastError(sqlite3_vfs*, int, char*) {
    return 0;
}

// Registered once, never as the default.
void ensureVfs() {
    // call_once makes the registration happen once, even when several TMemberFile objects are
    // first built at the same time. The struct is static because SQLite keeps a pointer to it
    // after registration.
    static std::once_flag once;
    std::call_once(once, [] {
        static sqlite3_vfs vfs;
        sqlite3_vfs* real = defaultVfs();
        vfs.iVersion = 1;
        vfs.szOsFile = int(sizeof(MemberFile));
        // Takes the default VFS's path limit, or 512 if there is no default VFS.
        vfs.mxPathname = real ? real->mxPathname : 512;
        vfs.zName = kVfsName;
        vfs.pAppData = real;
        vfs.xOpen = vOpen;
        vfs.xDelete = vDelete;
        vfs.xAccess = vAccess;
        vfs.xFullPathname = vFullPathname;
        vfs.xRandomness = vRandomness;
        vfs.xSleep = vSleep;
        vfs.xCurrentTime = vCurrentTime;
        vfs.xGetLastError = vLastError;
        sqlite3_vfs_register(&vfs, 0);
    });
}

// Each constructor takes the next number, so two members of the same container at the same offset
// still get different names.
std::atomic<uint64_t> nextId{1};

} // namespace

// Registers the range under a fresh name: the first member of "pack.scr" at offset 4096 becomes
// "pack.scr#member-1@4096". The range is not checked here; vOpen checks it against the container's
// size.
TMemberFile::TMemberFile(const std::string& Container, int64_t Offset, int64_t Size) {
    ensureVfs();
    // A name no real file is likely to have; it only ever reaches our own VFS.
    name_ = Container + "#member-" + std::to_string(nextId++) + "@" + std::to_string(Offset);
    std::lock_guard lock(registryLock());
    registry()[name_] = Range{Container, Offset, Size};
}

// Once the name is removed, new opens fail with SQLITE_CANTOPEN, but open connections keep
// reading, since each MemberFile holds its own range and container handle.
TMemberFile::~TMemberFile() {
    std::lock_guard lock(registryLock());
    registry().erase(name_);
}

const char* MemberFileVfs(const std::string& File) {
    std::lock_guard lock(registryLock());
    return registry().count(File) ? kVfsName : nullptr;
}

} // namespace somnex
