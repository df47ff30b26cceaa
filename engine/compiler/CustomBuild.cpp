/*
 * Runs the shared part of a screensaver build against a progress watcher, then packs its output.
 * Run makes the paths absolute, lets the subclass load the project, refuses an output that is one
 * of the build's inputs, lets the subclass build, and packs unless cancelled. Any std::exception
 * on the way ends the run in the error box. Packing wires TPackageFile's events to the two bars
 * and its stop check to CancelPending, and Success becomes true only when the package completes.
 * Close deletes the work files together with the SQLite side files beside them.
 */
#include "engine/compiler/CustomBuild.h"

#include "brindlewood/EngineError.h"
#include "engine/compiler/PackageFile.h"
#include "engine/store/FileValue.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/SameFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace somnex {

namespace {
// What SQLite may leave beside a database it had open.
constexpr const char* kSideFiles[] = {"-journal", "-wal", "-shm"};

// An empty path is skipped, so a work file that was never named is simply passed over.
void DeleteIfExists(const std::string& path) {
    if (!path.empty() && plat::FileExists(path)) plat::DeleteFile(path);
}

// A relative path must not follow the project's folder, which opening the project makes current.
std::string Absolute(const std::string& path, const std::string& current) {
    // Example: "media/a.jpg" with current "/home/p" becomes "/home/p/media/a.jpg"; an empty or
    // already absolute path comes back unchanged.
    if (path.empty() || path.front() == '/') return path;
    return current + (current.ends_with('/') ? "" : "/") + path;
}
} // namespace

// snprintf cuts the text to 63 characters; Format must take exactly one int, as "Images: %d" does.
std::string CountText(const char* Format, int32_t Count) {
    char text[64];
    std::snprintf(text, sizeof text, Format, Count);
    return text;
}

std::string ItemName(const std::string& Path, const char* Format, int32_t Number) {
    const size_t slash = Path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? Path : Path.substr(slash + 1);
    // Example: "pics/sun.jpg" gives "sun.jpg"; "pics/" or "" with Format "Image %d" and Number 3
    // gives "Image 3".
    return name.empty() ? CountText(Format, Number) : name;
}

TCustomBuild::TCustomBuild(TErrorBox ErrorBox) : errorBox_(std::move(ErrorBox)) {}

TCustomBuild::~TCustomBuild() = default;

void TCustomBuild::Progress(int Bar, int Position, const std::string& Text) const {
    view_->SetProgress(Bar, Position, Text);
}

bool TCustomBuild::CancelPending() {
    // Cancelled is sticky: once it is set here or by Cancel, every later call answers true.
    if (view_->ProcessMessages()) Cancelled = true;
    return Cancelled;
}

void TCustomBuild::MakePathsAbsolute() {
    // Run calls this before LoadProject, while the current folder is still the one the relative
    // paths were given against.
    std::string current = plat::GetCurrentDir();
    // The work folder is a prefix, not a folder: its trailing separator (or its absence) stays.
    WorkFolder = Absolute(WorkFolder, current);
    PlayerFile = Absolute(PlayerFile, current);
    OutputFile = Absolute(OutputFile, current);
    ProjectFile = Absolute(ProjectFile, current);
}

bool TCustomBuild::Run(TBuildProgress& Watcher) {
    // View() and Progress dereference view_, so it is set before anything reports.
    view_ = &Watcher;
    running_ = true;
    Success = false;
    View().SetBusy(true);
    try {
        MakePathsAbsolute();
        LoadProject(ProjectFile);
        // Runs after LoadProject because InputFiles lists the files of the loaded project.
        CheckOutputIsNoInput();
        BuildAll();
        // A cancelled build writes no package: the old one, if any, stays as it was.
        if (!Cancelled) Package();
    } catch (const std::exception& e) {
        // The error path clears the busy cursor and the running flag itself, because
        // OnCompletePackage never ran.
        Success = false;
        View().SetBusy(false);
        running_ = false;
        if (errorBox_) errorBox_(e.what());
        return false;
    }
    running_ = false;
    return Success;
}

void TCustomBuild::CheckOutputIsNoInput() const {
    std::vector<std::string> inputs = InputFiles();
    inputs.push_back(ProjectFile);
    inputs.push_back(PlayerFile);
    for (const std::string& f : WorkFiles()) inputs.push_back(f);
    // Empty names, such as unset logo pictures, are skipped; a match throws, which Run shows in
    // the error box.
    for (const std::string& f : inputs)
        if (!f.empty() && plat::SameFile(OutputFile, f))
            throw EngineError("The output \"" + OutputFile + "\" is \"" + f +
                              "\", which the build reads; choose another output file.");
}

void TCustomBuild::Package() {
    TPackageFile package;
    // BuildKind 2 packs only the data files, and the package is then not made executable.
    if (BuildKind != 2) package.PackageFileList.push_back(PlayerFile);
    for (const std::string& f : DataFiles()) package.PackageFileList.push_back(f);
    package.PackageFileName = OutputFile;
    package.Executable = BuildKind != 2;
    // A usage error would otherwise end the build quietly with no package and no message.
    package.OnError = [](TBasePackageFile&, const std::string& text) { throw EngineError(text); };
    package.OnBeginPackage = [this](TBasePackageFile& p) {
        // The current bar counts package members; OnPackageFile moves it by member index.
        View().SetMaximum(kCurrentBar, p.PackageFileCount());
        Progress(kTotalBar, 5, "Compile screensaver ...");
        Progress(kCurrentBar, 0, "Start compile screensaver ...");
    };
    package.ShouldStop = [this] { return CancelPending(); };
    package.OnPackageFile = [this](TBasePackageFile&, int32_t id, const std::string& name) {
        Progress(kCurrentBar, id, name);
    };
    package.OnCompletePackage = [this](TBasePackageFile&) {
        Progress(kTotalBar, 6, "Build screensaver is complete.");
        Progress(kCurrentBar, 0, "...");
        // Execute fires this only after the package is whole and in place, so a stopped or failed
        // package leaves Success false.
        Success = !Cancelled;
        View().SetBusy(false);
    };
    package.Execute();
}

std::vector<std::string> TCustomBuild::WorkFiles() const {
    // Each name is appended to the folder prefix as it is; an empty name yields WorkFolder itself,
    // which Close skips.
    return {WorkFolder + ParamsFileName, WorkFolder + kSplashFileName};
}

void TCustomBuild::Close() {
    // Databases are closed before their files go: a store closing a deleted file could make a
    // journal beside it again.
    for (const std::string& f : WorkFiles()) {
        if (f == WorkFolder) continue; // an empty file name names no work file
        DeleteIfExists(f);
        // Each work file's siblings named by kSideFiles are deleted along with it.
        for (const char* side : kSideFiles) DeleteIfExists(f + side);
    }
}

void TCustomBuild::FillEditorInfo(const TScrProjectFile& Project) {
    // A built screensaver never lets its parameters be changed; the editor name and version come
    // from the project's file info.
    EditorInfo.CanModifyParams = false;
    EditorInfo.Editor = Project.FileInfo.EditorName;
    EditorInfo.Version = Project.FileInfo.EditorVersion;
}

void TCustomBuild::FillCommon(TScrBaseParamsFile& Params, const TIniScrProject& Project,
                              const TEditorVersion& Editor) {
    Params.EditorInfo = Editor;
    Params.ScrInfo = Project.ScrInfo;
    Params.ControlSetting = Project.ControlSetting;
    Params.InterfaceSetting = Project.InterfaceSetting;
    Params.InternetBanner = Project.InternetBanner;
    Params.PlayerLogo = Project.PlayerLogo;
}

bool TCustomBuild::FitsAPackage(const std::string& File) {
    // A library keeps each file as one database value.
    constexpr uintmax_t kLargestFile = kLargestStoredValue - kFrameAllowance;
    std::error_code ec;
    auto size = std::filesystem::file_size(File, ec);
    // A size that cannot be read fails, and std::filesystem reports that for a missing file or a
    // folder. Otherwise the limit is the smaller of one stored value less its framing and what
    // package offsets can address.
    return !ec && size <= std::min<uintmax_t>(kLargestFile, uintmax_t(kPackageDataLimit));
}

std::vector<std::string> TCustomBuild::CommonInputFiles(const TIniScrProject& Project) {
    const TPlayerLogo& l = Project.PlayerLogo;
    // Unset settings yield empty paths here, which CheckOutputIsNoInput skips.
    return {Project.ScrInfo.AuthorPhoto,
            Project.InterfaceSetting.PreviewMediaFile,
            Project.InternetBanner.BannerImage,
            l.LogoPic_Nor,
            l.LogoPic_In,
            l.LogoPic_Clk};
}

} // namespace somnex
