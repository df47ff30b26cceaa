/*
 * Writes a downloaded body as the local news file. Line ends become CR LF first, then
 * plat::ReplaceFile writes the text.
 */
#include "notifier/check/NewsFileWrite.h"

#include "brindlewood/EngineError.h"
#include "platform/fs/AtomicFile.h"

#include <filesystem>

namespace heraldex {

// Trace of "a\r\nb\rc": start moves 2 past CR LF and 1 past the lone CR, giving "a\r\nb\r\nc\r\n".
std::string ReLine(std::string_view Body) {
    std::string out;
    out.reserve(Body.size() + Body.size() / 16 + 2);
    size_t start = 0;
    while (start < Body.size()) {
        size_t end = Body.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            out.append(Body.substr(start)).append("\r\n");
            break;
        }
        out.append(Body.substr(start, end - start)).append("\r\n");
        start = end + (Body[end] == '\r' && end + 1 < Body.size() && Body[end + 1] == '\n' ? 2 : 1);
    }
    return out;
}

void WriteNewsFile(const std::string& Path, std::string_view Body) {
    std::string text = ReLine(Body);
    // The per-user data folder that holds the news file may not exist yet on a fresh profile.
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(Path).parent_path();
    // The error code is ignored; a folder that still cannot be made shows up as a failed
    // ReplaceFile.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // A false result from ReplaceFile or from the sink's Write is reported as the single
    // EngineError.
    if (!plat::ReplaceFile(Path, [&](plat::FileSink& out) { return out.Write(text); }))
        throw somnex::EngineError("Cannot write the news file '" + Path + "'");
}

} // namespace heraldex
