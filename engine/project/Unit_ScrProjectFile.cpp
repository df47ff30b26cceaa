#include "engine/project/Unit_ScrProjectFile.h"

#include "brindlewood/EngineError.h"
#include "engine/project/ProjectFileCopy.h"
#include "engine/project/ProjectFileLock.h"
#include "platform/fs/AtomicFile.h"
#include "platform/path/Path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace somnex {
namespace {

// A readable regular file in a folder where its working copy can be made.
bool CanMakeWorkingCopy(const std::string& Name) {
    int fd = ::open(Name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    const std::string folder = plat::ExtractFilePath(plat::ExpandFileName(Name));
    return regular && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

} // namespace

bool TScrProjectFile::CreateBackup() {
    BackupFileName = FileName + ".~pp";
    // A reader (a build, a preview) takes no lock, so it must never touch the working copy a
    // writer may be editing: it reads its own copy, which the next reader removes if this process
    // dies with it.
    if (PrivateWorkingCopy) {
        plat::RemoveStaleTemps(BackupFileName);
        BackupFileName = plat::TempNameBeside(BackupFileName);
    }
    return CopyProjectFile(FileName, BackupFileName, true);
}

bool TScrProjectFile::DeleteBackup() {
    return !BackupFileName.empty() && unlink(BackupFileName.c_str()) == 0;
}

std::string TScrProjectFile::MakeRelativePath(const std::string& Path) const {
    return plat::MakeRelativePath(Path, ProjectDir);
}

bool TScrProjectFile::NewProject(const std::string& Name) {
    FileName = Name;
    if (!CreateBackup()) return false;
    SetDefaults();
    return true;
}

bool TScrProjectFile::OpenProject(const std::string& Name) {
    // A file that is not a project, or one that cannot be opened, is refused before anything else
    // happens, so a project this object has open stays open with its working copy.
    try {
        if (!IsProjectFile(Name) || !CanMakeWorkingCopy(Name)) return false;
    } catch (...) {
        return false;
    }
    TProjectFileLock lock;
    if (LockForWriting) {
        if (Lock_.Covers(Name))
            lock = std::move(Lock_); // reopening the project this object holds
        else if (lock.Acquire(Name, TProjectFileLock::Wait()) == TProjectFileLock::TResult::Busy)
            throw EngineError("\"" + Name + "\" is being changed by another program; it stayed in use for " +
                              std::to_string(TProjectFileLock::Wait().count() / 1000) +
                              " seconds, so it was not opened and nothing was changed.");
    }
    // Reopening releases the previous working copy instead of leaving it behind.
    if (Opened || !BackupFileName.empty()) CloseProject();
    Lock_ = std::move(lock);
    try {
        SetFileName(Name);
        if (CreateBackup() && OpenWorkingFile()) {
            ReadFileInfo();
            ReadBasic();
            ReadSettings();
            Opened = true;
            return true;
        }
    } catch (...) {
        // Reported as false below.
    }
    // A failed open keeps no working copy: nobody would ever delete it.
    ReleaseWorkingFile();
    DeleteBackup();
    BackupFileName.clear();
    Lock_.Release();
    return false;
}

bool TScrProjectFile::WriteProject() {
    WriteFileInfo();
    WriteBasic();
    WriteSettings();
    ClearLists();
    return true;
}

bool TScrProjectFile::SaveProject(const std::string& Name) {
    if (BackupFileName.empty()) return false;
    std::string target = Name.empty() ? FileName : plat::ExpandFileName(Name);
    if (!CopyProjectFile(BackupFileName, target, false)) return false;
    if (!Name.empty()) SetFileName(target);
    return true;
}

bool TScrProjectFile::CloseProject() {
    ReleaseWorkingFile();
    DeleteBackup();
    Lock_.Release();
    FileName.clear();
    BackupFileName.clear();
    Opened = false;
    return true;
}

void TScrProjectFile::SetFileName(const std::string& Name) {
    FileName = plat::ExpandFileName(Name);
    ProjectDir = plat::ExtractFilePath(FileName);
    if (!plat::SetCurrentFolder(ProjectDir)) {
        int error = errno;
        throw EngineError("I/O error " + std::to_string(error) + ": cannot make " + ProjectDir +
                          " the current folder (" + std::strerror(error) + ")");
    }
}

void TScrProjectFile::SetEditorInfo(int32_t Index, const std::string& Text) {
    if (Index == 0)
        FileInfo.EditorName = Text;
    else if (Index == 1)
        FileInfo.EditorVersion = Text;
}

std::string TScrProjectFile::ExpandPath(const std::string& Path) {
    return Path.empty() ? std::string() : plat::ExpandFileName(Path);
}

std::string TScrProjectFile::ExpandPath(const std::string& Path, const std::string& CurrentFolder) {
    return Path.empty() ? std::string() : plat::ExpandFileName(Path, CurrentFolder);
}

} // namespace somnex
