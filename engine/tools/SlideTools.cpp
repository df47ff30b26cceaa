/*
 * Reads slideshow projects for tools. IsSlideshowProjectFile checks that a file is a project
 * before anything opens it. ReadSlideEntry returns one picture entry and reports failures in the
 * result instead of throwing. PrepareProjectSlide renders one slide and throws EngineError when it
 * fails. The OpenProject guard and the local Closer close an opened project however the call ends,
 * and the guard also restores the working directory.
 */
#include "somnex/EngineTools.h"

#include "brindlewood/EngineError.h"
#include "engine/imaging/SlideRecipes.h"
#include "engine/project/Unit_IniPcvProjectFile.h"
#include "platform/fs/FileSystem.h"
#include "shared/ini/IniFileEx.h"

namespace somnex::tools {

namespace {
// Opening a project makes its folder the current one, and closing it does not go back.
class OpenProject {
public:
    // here_ is taken before file_.OpenProject runs, so it still names the caller's directory.
    explicit OpenProject(const std::string& path) : here_(plat::GetCurrentDir()) {
        file_.PrivateWorkingCopy = true;
        opened_ = file_.OpenProject(path);
    }
    ~OpenProject() {
        if (opened_) file_.CloseProject();
        // The directory is restored even when the open failed.
        plat::SetCurrentDir(here_);
    }
    // Copies are deleted because each copy would close the project and restore the directory
    // again.
    OpenProject(const OpenProject&) = delete;
    OpenProject& operator=(const OpenProject&) = delete;

    bool Opened() const { return opened_; }
    TIniPCVProjectFile& File() { return file_; }

private:
    std::string here_;
    TIniPCVProjectFile file_;
    bool opened_ = false;
};
} // namespace

bool IsSlideshowProjectFile(const std::string& path) {
    // The engine accepts any file without a version as an old slideshow project, which would turn
    // a wrong path into "the project has no picture 0".
    TIniPCVProjectFile probe;
    if (!probe.IsProjectFile(path)) return false;
    const TIniFileEx ini(path);
    // Requires a FileInfo section and rejects a file that has Flashs but no Images. For example,
    // FileInfo with Flashs gives false, and FileInfo with Flashs and Images gives true.
    return ini.SectionExists("FileInfo") && !(ini.SectionExists("Flashs") && !ini.SectionExists("Images"));
}

SlideEntry ReadSlideEntry(const std::string& projectPath, int32_t index) {
    SlideEntry out;
    OpenProject project(projectPath);
    // When the project cannot be opened or the index is outside the image list, Listed stays
    // false. That tells a missing entry apart from a read error.
    if (!project.Opened() || index < 0 || index >= project.File().GetListCount(TListKind::Images)) return out;
    out.Listed = true;
    TImageRec entry;
    // A read failure is kept as text, and the fields below are still copied from whatever entry
    // holds.
    try {
        project.File().ReadImage(index, entry);
    } catch (const std::exception& e) {
        out.ReadError = e.what();
    }
    out.FileName = entry.FileName;
    out.OverlayFile = entry.OverlayFile;
    out.MaskFile = entry.MaskFile;
    out.LogoFile = entry.LogoFile;
    // An overlay counts as used when its mode is nonzero, and a logo when its position is above 0.
    out.OverlayUsed = entry.OverlayMode != 0;
    out.MaskUsed = entry.Transparent;
    out.LogoUsed = entry.LogoPos > 0;
    return out;
}

plat::Bitmap PrepareProjectSlide(const std::string& projectPath, int32_t index, int32_t width,
                                 int32_t height) {
    TIniPCVProjectFile project;
    project.PrivateWorkingCopy = true;
    if (!project.OpenProject(projectPath)) throw EngineError("Cannot open the project " + projectPath);
    // Closer runs on every exit after a successful open, including the throws below.
    struct Closer {
        TIniPCVProjectFile& p;
        ~Closer() { p.CloseProject(); }
    } closer{project};
    const int32_t count = project.GetListCount(TListKind::Images);
    if (index < 0 || index >= count)
        throw EngineError("The project has no picture " + std::to_string(index) + " (it has " +
                          std::to_string(count) + ")");
    TImageRec entry;
    project.ReadImage(index, entry);
    TSlideSettings settings{project.ImageSetting, project.Background, project.BuildSetting};
    // Both sizes must be positive to override the project's build size; otherwise the project's
    // own size is used.
    if (width > 0 && height > 0) {
        settings.BuildSetting.ImageWidth = width;
        settings.BuildSetting.ImageHeight = height;
    }
    plat::Bitmap slide;
    if (!PrepareBuildSlide(entry, settings, slide))
        throw EngineError("Picture " + std::to_string(index) + " could not be prepared");
    return slide;
}

} // namespace somnex::tools
