/*
 * Turns a file into a stored field value, and a stored value back into a file, without holding
 * either whole in memory. When the field's coding frames values, the constructor runs
 * encodeValueStream from the source file into an unnamed temporary file beside the database, and
 * Size() becomes the framed length. Otherwise the source is copied as it is. The caller makes a
 * blob of Size() bytes, then WriteInto fills it in 1 MiB pieces from the temporary file or the
 * source. WriteStoredValue goes the other way: it reads a row's blob in pieces through
 * decodeValueStream, or copies it unchanged, into a sink.
 */
#include "engine/store/FileValue.h"

#include "brindlewood/EngineError.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>
#include <vector>

namespace somnex {

namespace {

// Piece size for every copy in this file, so memory use stays at one piece whatever the value's
// size.
constexpr size_t kPiece = 1 << 20;

// Owns a descriptor and closes it on destruction unless it was released, so every throw in the
// constructor closes the temporary file.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Hands the descriptor to the caller and leaves -1, so the destructor closes nothing.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// One read, retried while interrupted; any other error returns 0 like end of file, so callers
// treat a failed read as data that ended early.
size_t ReadSome(int fd, char* data, size_t room) {
    for (;;) {
        const ssize_t got = ::read(fd, data, room);
        if (got >= 0) return size_t(got);
        if (errno != EINTR) return 0;
    }
}

// Writes until every byte is out; a write that puts zero bytes counts as failure, so the loop
// cannot spin forever.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        size -= size_t(put);
    }
    return true;
}

// A file with no name in `folder`, gone with its descriptor.
int AnonymousFile(const std::string& folder) {
    // O_TMPFILE makes a file with no name in the folder; where the filesystem refuses it, a named
    // file is made instead.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // mkostemp replaces the X's with a unique suffix, and the name is unlinked at once so only the
    // descriptor keeps the file alive.
    std::string name = folder + "/.value-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
}

} // namespace

FileValue::FileValue(const std::string& path, const std::string& database, const CodecContext& ctx,
                     const FieldCoding& coding) {
    // A pipe, a device or a kernel file named as the file is refused, not waited on or read.
    std::string why;
    if (!source_.Open(path, why)) throw EngineError("Cannot open file \"" + path + "\"");
    const uint64_t size = uint64_t(source_.Size());
    // An unframed value is the file's bytes as they are, so no temporary file is made and
    // WriteInto reads straight from source_.
    if (!coding.framed()) {
        size_ = size;
        return;
    }
    // A database named without a folder, such as "store.db", has an empty parent path, so the
    // current directory is used instead.
    std::string folder = std::filesystem::path(database).parent_path().string();
    Fd out(AnonymousFile(folder.empty() ? "." : folder));
    if (out.get() < 0) throw EngineError("Cannot create a temporary file in \"" + folder + "\"");
    // After the first failed write, later pieces are skipped but still counted; the failure is
    // raised once encoding ends.
    bool written = true;
    uint64_t framed = 0;
    try {
        encodeValueStream(
            ctx, coding, size,
            [&](char* data, size_t room) { return size_t(std::max(0LL, source_.Read(data, room))); },
            [&](const char* data, size_t n) {
                written = written && WriteAll(out.get(), data, n);
                framed += n;
            });
    } catch (const EngineError&) {
        throw EngineError("Cannot read file \"" + path + "\"");
    }
    // Rewinds so that WriteInto reads the framed value from its first byte.
    if (!written || ::lseek(out.get(), 0, SEEK_SET) != 0)
        throw EngineError("Cannot write a temporary file in \"" + folder + "\"");
    size_ = framed;
    // Ownership moves to framed_ only after every check has passed; from here on, the destructor
    // closes it.
    framed_ = out.release();
}

FileValue::~FileValue() {
    if (framed_ >= 0) ::close(framed_);
}

// The blob is opened for writing (flag 1) and must already be size_ bytes long, since blob writes
// cannot grow it. The loop stops on an SQLite error, once size_ bytes are written, or when the
// source gives nothing more.
void FileValue::WriteInto(SqliteDb& db, const std::string& table, const std::string& column, int64_t rowid) {
    sqlite3_blob* blob = nullptr;
    int rc = sqlite3_blob_open(db.handle(), "main", table.c_str(), column.c_str(), rowid, 1, &blob);
    if (rc != SQLITE_OK) {
        sqlite3_blob_close(blob);
        db.fail(rc);
    }
    std::vector<char> piece(kPiece);
    uint64_t at = 0;
    while (rc == SQLITE_OK && at < size_) {
        // Each piece is at most kPiece and never past size_: a 2.5 MiB value goes as 1 MiB, 1 MiB,
        // then 0.5 MiB.
        const size_t room = size_t(std::min<uint64_t>(kPiece, size_ - at));
        const size_t got = framed_ >= 0 ? ReadSome(framed_, piece.data(), room)
                                        : size_t(std::max(0LL, source_.Read(piece.data(), room)));
        if (got == 0) break;
        rc = sqlite3_blob_write(blob, piece.data(), int(got), int(at));
        at += got;
    }
    // The blob is closed before any error is raised. A write error is reported first, then a close
    // error, then a short source.
    const int closed = sqlite3_blob_close(blob);
    if (rc != SQLITE_OK) db.fail(rc);
    if (closed != SQLITE_OK) db.fail(closed);
    // Fewer bytes than size_ means the source ended early or a read failed.
    if (at != size_) throw EngineError("Cannot read file: it changed while it was stored");
}

// typeof() is queried first, so a NULL value writes nothing and returns true without opening a
// blob.
bool WriteStoredValue(SqliteDb& db, const std::string& table, const std::string& column, int64_t rowid,
                      const CodecContext& ctx, const FieldCoding& coding, plat::FileSink& sink,
                      const std::string& database) {
    SqliteStmt type(db, "SELECT typeof(" + quoteIdentifier(column) + ") FROM " + quoteIdentifier(table) +
                            " WHERE rowid=?1");
    type.bindInt(1, rowid);
    if (!type.step() || type.columnBytes(0) == "null") return true;
    // Opened read-only (flag 0).
    sqlite3_blob* blob = nullptr;
    if (int rc = sqlite3_blob_open(db.handle(), "main", table.c_str(), column.c_str(), rowid, 0, &blob);
        rc != SQLITE_OK) {
        sqlite3_blob_close(blob);
        db.fail(rc);
    }
    // Closes the blob on every way out, including exceptions from decoding or from the sink.
    struct BlobClose {
        sqlite3_blob* blob;
        ~BlobClose() { sqlite3_blob_close(blob); }
    } close{blob};
    const int size = sqlite3_blob_bytes(blob);
    int at = 0;
    // Serves the blob in order from `at`. It returns 0 once `at` reaches the blob's size or a read
    // fails, which ends the copy.
    auto read = [&](char* into, size_t room) -> size_t {
        const int n = int(std::min<size_t>(room, size_t(size - at)));
        if (n <= 0 || sqlite3_blob_read(blob, into, n, at) != SQLITE_OK) return 0;
        at += n;
        return size_t(n);
    };
    bool written = true;
    // Once the sink refuses bytes, later pieces are dropped, and the function returns false.
    auto write = [&](const char* data, size_t n) { written = written && sink.Write(data, n); };
    if (coding.framed()) {
        decodeValueStream(ctx, coding, read, write, database);
    } else {
        std::vector<char> piece(kPiece);
        for (size_t got; (got = read(piece.data(), piece.size())) > 0;) write(piece.data(), got);
    }
    return written;
}

} // namespace somnex
