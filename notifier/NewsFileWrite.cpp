/*
 * Turns a downloaded body into the local news file with CR LF line ends. The file is replaced
 * through a temporary file created next to it, written in full, closed and renamed over the
 * target. Any failure removes the temporary and raises EngineError.
 */
#include "notifier/NewsFileWrite.h"

#include "brindlewood/EngineError.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

namespace heraldex {

// Trace of "a\nb\r\nc": "a" ends at LF and start moves 1; "b" ends at CR LF and start moves 2; "c"
// has no end and gets one. The result is "a\r\nb\r\nc\r\n". An empty body gives an empty text, and
// "\r\r" gives two empty lines.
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

namespace {

// Retries after EINTR and continues after short writes; a zero or failed write returns false.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(size_t(n));
    }
    return true;
}

} // namespace

void WriteNewsFile(const std::string& Path, std::string_view Body) {
    static std::atomic<unsigned> counter{0};
    // The process id keeps processes apart and the atomic counter keeps calls within one process
    // apart, e.g. "/d/news.txt.~42-0". O_EXCL makes open fail instead of reusing a leftover file
    // of that name.
    std::string temp = Path + ".~" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    std::string text = ReLine(Body);
    // The per-user data folder that holds the news file may not exist yet on a fresh profile.
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(Path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && WriteAll(fd, text);
    // Close runs even after a failed write so the descriptor is not leaked; its result counts
    // because close can report a delayed write error.
    if (fd >= 0) ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), Path.c_str()) == 0;
    if (!ok) {
        // The temporary exists only if open succeeded; after a successful rename ok is true, so
        // nothing is unlinked.
        if (fd >= 0) unlink(temp.c_str());
        throw somnex::EngineError("Cannot write the news file '" + Path + "'");
    }
}

} // namespace heraldex
