#include "engine/project/ProjectFileCopy.h"

#include "platform/fs/AtomicFile.h"

namespace somnex {

bool CopyProjectFile(const std::string& source, const std::string& target, bool overwrite) {
    return plat::CopyFileAtomic(source, target, overwrite);
}

} // namespace somnex
