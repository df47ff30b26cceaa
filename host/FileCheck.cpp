/*
 * Checks a file named by a project field in two stages. First the path must be a readable regular
 * file. Then, by the field's kind, the engine's picture loaders or the media header check must
 * accept it. Every failure becomes a short reason text rather than an exception.
 */
#include "host/FileCheck.h"

#include "platform/media/MediaSniff.h"
#include "somnex/EngineTools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

namespace host {

namespace {
// stat follows links, so a link to a file counts as the file. A missing file or a missing parent
// folder reads as "not found"; any other error gives the system's message.
std::string AccessProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "not found" : std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return "is a folder";
    if (!S_ISREG(st.st_mode)) return "is not a regular file";
    if (::access(path.c_str(), R_OK) != 0)
        return errno == EACCES ? "permission denied" : std::strerror(errno);
    return "";
}
} // namespace

// Exceptions from the picture loaders become the returned reason. A picture also needs an
// extension the engine knows before it is read. Kinds other than these four pass once the file is
// accessible.
std::string FileProblem(FieldKind kind, const std::string& path, CheckDepth depth) {
    std::string problem = AccessProblem(path);
    if (!problem.empty()) return problem;
    switch (kind) {
    case FieldKind::Picture:
        if (!somnex::tools::IsPictureExtension(path)) return "not a picture format the engine reads";
        try {
            if (depth == CheckDepth::Header)
                somnex::tools::CheckPictureHeader(path);
            else
                somnex::tools::LoadPicture(path);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    case FieldKind::Bitmap:
        try {
            somnex::tools::LoadBitmapPicture(path);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    case FieldKind::Sound:
    case FieldKind::Movie: {
        plat::MediaCheck check = plat::CheckMediaFile(path, kind == FieldKind::Movie ? plat::MediaUse::Movie
                                                                                     : plat::MediaUse::Music);
        return check.ok ? "" : check.reason;
    }
    default:
        return "";
    }
}

} // namespace host
