/*
 * Builds a Flash screensaver's data from a VCV project. LoadProject opens a private working copy
 * of the project; BuildAll creates and opens the parameter database and the Flash library in
 * WorkFolder, saves the parameters, closes the database, then adds each usable movie to the
 * library and closes it. SaveParameters and SaveFlashs put every movie through the same test: the
 * file exists, is recognised as a movie, and fits a package. The stored FlashCount is therefore
 * the number of movies that pass that test. Close releases the parameter file, the library and the
 * project before the base class closes, and the destructor calls it.
 */
#include "engine/compiler/VcvBuild.h"

#include "brindlewood/EngineError.h"
#include "platform/fs/FileSystem.h"
#include "platform/media/MediaSniff.h"

namespace somnex {

TVcvBuild::TVcvBuild(TErrorBox ErrorBox)
    : TCustomBuild(std::move(ErrorBox)), ParamsFile(std::make_unique<TScrVcvParamsFile>()),
      FlashLibrary(std::make_unique<TScrFlashFile>()) {}

TVcvBuild::~TVcvBuild() {
    try {
        // Qualified, since a destructor cannot reach a derived override anyway; an exception
        // leaving a destructor would end the program, hence the catch around it.
        TVcvBuild::Close();
    } catch (const std::exception&) {
        // Work files that cannot be removed while the build goes away have no one to report to.
    }
}

void TVcvBuild::LoadProject(const std::string& FileName) {
    Project = std::make_unique<TIniVCVProjectFile>();
    Project->PrivateWorkingCopy = true;
    // On failure Project stays set but not opened, which is why Close checks Opened before closing
    // it.
    if (!Project->OpenProject(FileName)) throw EngineError("\"" + FileName + "\" is not a Flash project.");
    FillEditorInfo(*Project);
}

void TVcvBuild::CreateDataFiles() {
    // The lambda captures this, which holds because the build owns ParamsFile and resets it in
    // Close.
    ParamsFile->OnWarning = [this](const std::string& text) { View().Warn(text); };
    const TScreenSaverInterface& ui = Project->InterfaceSetting;
    ParamsFile->ProcessValues = ui.UsePreview && ui.PreviewType == 0;
    // CreateParamsFile already opens the store, so the OpenParamsFile below does nothing when
    // creation succeeded; the library gets the same create-then-open pair.
    ParamsFile->CreateParamsFile(WorkFolder + ParamsFileName);
    FlashLibrary->CreateLibrary(WorkFolder + FlashFileName);
    ParamsFile->OpenParamsFile(WorkFolder + ParamsFileName);
    FlashLibrary->OpenLibrary(WorkFolder + FlashFileName, "Flashs");
}

void TVcvBuild::BuildAll() {
    // Six total steps; this build moves the bar to 1 through 4, the last at the end of SaveFlashs.
    View().SetMaximum(kTotalBar, 6);
    View().SetReport(CountText("Flashs: %d", Project->GetFlashCount()));
    CreateDataFiles();
    Progress(kTotalBar, 1, "Create screensaver.");
    // Every stage moves the total bar, as in the slideshow build, instead of jumping to packing.
    Progress(kTotalBar, 2, "Saving screensaver paramenters...");
    SaveParameters();
    // The database is complete and closed before any movie is added; false keeps its temporary
    // files.
    ParamsFile->CloseParamsFile(false);
    Progress(kTotalBar, 3, "Saving flash files...");
    SaveFlashs();
}

void TVcvBuild::SaveParameters() {
    Progress(kCurrentBar, 0, "Saving screensaver paramenters...");
    TScrVcvParamsFile& p = *ParamsFile;
    FillCommon(p, *Project, EditorInfo);
    p.FlashSetting = Project->FlashSetting;
    // The count of the movies the library will hold, not of the project's list.
    p.FlashCount = 0;
    for (int32_t i = 0, n = Project->GetFlashCount(); i < n; ++i) {
        std::string file = Project->ReadFlash(i).FileName;
        // FileExists comes first, so a missing file is never sniffed or sized.
        if (plat::FileExists(file) && plat::CheckMediaFile(file, plat::MediaUse::Movie).ok &&
            FitsAPackage(file))
            ++p.FlashCount;
    }
    p.SaveCommon();
}

void TVcvBuild::SaveFlashs() {
    int32_t count = Project->GetFlashCount();
    // The maximum counts every listed movie, missing ones included, so skipped movies leave the
    // bar short of its end.
    View().SetMaximum(kCurrentBar, count);
    Progress(kCurrentBar, 0, "Saving flash files...");
    for (int32_t i = 0; i < count; ++i) {
        TFlashRec movie = Project->ReadFlash(i);
        // A missing movie is skipped without a word, a progress step or a chance to cancel.
        if (!plat::FileExists(movie.FileName)) continue;
        // Cancel is checked only for movies that exist; breaking still reaches CloseLibrary below,
        // so a cancelled build leaves a closed library holding the movies added so far.
        if (CancelPending()) break;
        Progress(kCurrentBar, i, "Compiling " + ItemName(movie.FileName, "flash_%d", i + 1) + "...");
        plat::MediaCheck check = plat::CheckMediaFile(movie.FileName, plat::MediaUse::Movie);
        // The size test runs only for a recognised movie, so the warning gives the first reason
        // found.
        if (check.ok && !FitsAPackage(movie.FileName))
            check = {false, "", "it is larger than a package can hold"};
        if (!check.ok) {
            View().Warn("movie \"" + movie.FileName + "\" left out: " + check.reason);
            continue;
        }
        FlashLibrary->AddFlash(movie.FileName);
    }
    Progress(kTotalBar, 4, "Closing the flash library...");
    FlashLibrary->CloseLibrary();
}

std::vector<std::string> TVcvBuild::DataFiles() const {
    return {WorkFolder + ParamsFileName, WorkFolder + FlashFileName};
}

// Lists every movie and attachment of the project whether or not it exists or would be packed,
// unlike SaveFlashs.
std::vector<std::string> TVcvBuild::InputFiles() const {
    std::vector<std::string> files = CommonInputFiles(*Project);
    for (int32_t i = 0, n = Project->GetFlashCount(); i < n; ++i) {
        files.push_back(Project->ReadFlash(i).FileName);
        for (std::string& a : Project->ReadAttachments(i)) files.push_back(std::move(a));
    }
    return files;
}

std::vector<std::string> TVcvBuild::WorkFiles() const {
    std::vector<std::string> files = TCustomBuild::WorkFiles();
    files.push_back(WorkFolder + FlashFileName);
    return files;
}

void TVcvBuild::Close() {
    // Each reset is a no-op on an empty pointer and Project is checked, so Close can run twice, as
    // it does after runBuild and again in the destructor.
    ParamsFile.reset();
    FlashLibrary.reset();
    if (Project) {
        if (Project->Opened) Project->CloseProject();
        Project.reset();
    }
    TCustomBuild::Close();
}

} // namespace somnex
