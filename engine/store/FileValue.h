#pragma once
// Field values and files, without holding a whole file in memory. A value taken from a file is
// framed piece by piece into an anonymous temporary file beside the database, then copied into the
// row's blob in pieces; a stored value is read from its blob and unframed into a file in pieces.
#include "engine/store/SqliteDb.h"
#include "engine/store/ValueCodec.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/RegularFile.h"

#include <cstdint>
#include <string>

namespace somnex {

// The most bytes SQLite keeps in one value, frame included.
inline constexpr uint64_t kLargestStoredValue = 1'000'000'000;
// Room left in such a value for a frame around a file that does not compress: deflate's block
// headers and the IV.
inline constexpr uint64_t kFrameAllowance = 4 << 20;

class FileValue {
public:
    // Raises the file errors of the field's LoadFromFile for a file that cannot be read whole.
    FileValue(const std::string& path, const std::string& database, const CodecContext& ctx,
              const FieldCoding& coding);
    ~FileValue();
    FileValue(const FileValue&) = delete;
    FileValue& operator=(const FileValue&) = delete;

    // The size of the value as stored.
    uint64_t Size() const { return size_; }
    // Fills the blob of `column` in row `rowid`, which must already be Size() bytes long.
    void WriteInto(SqliteDb& db, const std::string& table, const std::string& column, int64_t rowid);

private:
    plat::RegularFile source_;
    int framed_ = -1; // the framed value, when the coding frames it; else the source is copied

    uint64_t size_ = 0;
};

// Writes the value stored in `column` of row `rowid` into `sink` a piece at a time, as it was
// before it was framed; a NULL value writes nothing. False when the sink refused bytes; a damaged
// frame raises the store's error naming `database`.
bool WriteStoredValue(SqliteDb& db, const std::string& table, const std::string& column, int64_t rowid,
                      const CodecContext& ctx, const FieldCoding& coding, plat::FileSink& sink,
                      const std::string& database);

} // namespace somnex
