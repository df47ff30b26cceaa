#pragma once
// A store database can live inside a larger file, as the databases of a screensaver package do.
// A registered name opens, read-only, as the byte range of its container: nothing is extracted.
#include <cstdint>
#include <string>

namespace somnex {

class TMemberFile {
public:
    // Makes Name() open as the Size bytes at Offset of Container until this object goes.
    TMemberFile(const std::string& Container, int64_t Offset, int64_t Size);
    ~TMemberFile();
    TMemberFile(const TMemberFile&) = delete;
    TMemberFile& operator=(const TMemberFile&) = delete;

    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

// The SQLite VFS name that opens `File` when it is a registered member, else nullptr.
const char* MemberFileVfs(const std::string& File);

} // namespace somnex
