/*
 * Builds a slideshow screensaver's data files from a project: LoadProject opens the project, and
 * BuildAll creates the parameter database and the image and music libraries in the work folder,
 * fills them and closes them. Pictures are made into slides on worker threads while this thread
 * encodes each to JPEG and appends it in list order. Music files are checked and appended unless
 * sound is muted, and SaveParameters comes last, writing the settings with the counts actually
 * packed. ImagesPacked and MusicPacked carry those counts from the save loops to the parameters,
 * so SaveParameters must follow both loops.
 */
#include "engine/compiler/PcvBuild.h"

#include "brindlewood/EngineError.h"
#include "engine/core/PrepareInOrder.h"
#include "engine/core/UsableCores.h"
#include "engine/decoders/JpegCodec.h"
#include "engine/imaging/ImageProcess.h"
#include "engine/imaging/SlideRecipes.h"
#include "platform/fs/FileSystem.h"
#include "platform/media/MediaSniff.h"
#include "platform/raster/BitmapFile.h"

#include <algorithm>

namespace somnex {

// The parameter file and both libraries exist from construction; Project is only made by
// LoadProject, which must run before anything that reads it.
TPcvBuild::TPcvBuild(TErrorBox ErrorBox)
    : TCustomBuild(std::move(ErrorBox)), ParamsFile(std::make_unique<TScrPcvParamsFile>()),
      ImageLibrary(std::make_unique<TScrImageFile>()), MusicLibrary(std::make_unique<TScrMusicFile>()) {}

TPcvBuild::~TPcvBuild() {
    try {
        // Releases the stores and the project before the base class's own Close.
        TPcvBuild::Close();
    } catch (const std::exception&) {
        // Work files that cannot be removed while the build goes away have no one to report to.
    }
}

void TPcvBuild::LoadProject(const std::string& FileName) {
    Project = std::make_unique<TIniPCVProjectFile>();
    Project->PrivateWorkingCopy = true;
    if (!Project->OpenProject(FileName))
        throw EngineError("\"" + FileName + "\" is not a slideshow project.");
    FillEditorInfo(*Project);
}

void TPcvBuild::CreateDataFiles() {
    // Pictures and media the parameter file leaves out are reported to the view as warnings
    // instead of stopping the build.
    ParamsFile->OnWarning = [this](const std::string& text) { View().Warn(text); };
    // Must be set before CreateLibrary below, because the music table's data field is defined from
    // this flag when the file is created.
    MusicLibrary->ProcessMusic = Project->BuildSetting.Compress;
    ParamsFile->CreateParamsFile(WorkFolder + ParamsFileName);
    ImageLibrary->CreateLibrary(WorkFolder + ImagesFileName);
    MusicLibrary->CreateLibrary(WorkFolder + MusicFileName);
    // Each file is created first and then opened; the table names given here match the ones the
    // libraries' CreateLibrary defines.
    ParamsFile->OpenParamsFile(WorkFolder + ParamsFileName);
    ImageLibrary->OpenLibrary(WorkFolder + ImagesFileName, "Images");
    MusicLibrary->OpenLibrary(WorkFolder + MusicFileName, "Music");
}

void TPcvBuild::BuildAll() {
    int32_t images = Project->GetListCount(TListKind::Images);
    int32_t music = Project->GetListCount(TListKind::Music);
    // The total bar has six steps; this method advances it up to the fourth.
    View().SetMaximum(kTotalBar, 6);
    View().SetReport(CountText("Images: %d", images) + " ; " + CountText("Music: %d", music));
    Progress(kTotalBar, 1, "Create screensaver.");
    // The first pictures are prepared while the data files are made.
    std::unique_ptr<PictureQueue> pictures = PreparePictures();
    CreateDataFiles();
    Progress(kTotalBar, 2, "Create screensaver images...");
    SavePictures(*pictures);
    // Drops the queue, and whatever it still holds after a cancel, before music and parameters are
    // saved.
    pictures.reset();
    // With muted sound the music library stays empty and MusicPacked stays 0.
    if (!Project->MusicSetting.MuteSound) {
        Progress(kTotalBar, 3, "Saving screensaver music...");
        SaveMusic();
    }
    Progress(kTotalBar, 4, "Saving screensaver paramenters...");
    // Runs after both save loops so that the packed counts it writes are final.
    SaveParameters();
    Progress(kCurrentBar, 0, "...");
    // false keeps the parameter file's temporaries; deletion is only asked for by its destructor
    // when the store is still open.
    ParamsFile->CloseParamsFile(false);
    ImageLibrary->CloseLibrary();
    MusicLibrary->CloseLibrary();
}

// A picture made into a slide on another thread, or the reason it is left out.
struct TPcvBuild::PreparedPicture {
    // A copy of the project's list entry, read on the build thread so workers never touch the
    // project's lists.
    TImageRec Entry;
    plat::Bitmap Slide;
    std::string Why; // empty when it was prepared
};

class TPcvBuild::PictureQueue : public PrepareInOrder<PreparedPicture> {
public:
    using PrepareInOrder::PrepareInOrder;
};

std::unique_ptr<TPcvBuild::PictureQueue> TPcvBuild::PreparePictures() {
    // The pictures after picture i are prepared on other threads, one per core, while picture i
    // is encoded and stored here; the project is read on this thread only. At most four at once:
    // each may hold a large decoded picture.
    const TIniPCVProjectFile& project = *Project;
    return std::make_unique<PictureQueue>(
        Project->GetListCount(TListKind::Images), std::min(UsableCores(), 4), [this, &project](int32_t i) {
            TImageRec entry;
            Project->ReadImage(i, entry);
            return [&project, entry = std::move(entry)]() {
                PreparedPicture p{entry, {}, {}};
                // Default reason, kept when preparation fails without the loader throwing, for
                // example when the slide comes out empty.
                std::string why = "it is not a picture that can be read";
                // Records the loader's exception text as the reason and rethrows, so the failure
                // still reaches PrepareBuildSlide.
                auto loader = [&why](const std::string& path, const PictureSizeHint& hint) {
                    try {
                        return LoadPictureFile(path, hint);
                    } catch (const std::exception& e) {
                        why = e.what();
                        throw;
                    }
                };
                // A false result and an empty slide both count as failure; the slide is reset so
                // no partial bitmap is kept with a reason.
                if (!PrepareBuildSlide(p.Entry,
                                       {project.ImageSetting, project.Background, project.BuildSetting},
                                       p.Slide, loader) ||
                    p.Slide.Empty()) {
                    p.Slide = plat::Bitmap();
                    p.Why = why;
                }
                return p;
            };
        });
}

void TPcvBuild::SavePictures(PictureQueue& pictures) {
    int32_t count = Project->GetListCount(TListKind::Images);
    // The quality is the project's number taken as one byte; libjpeg applies its own limits.
    int quality = static_cast<uint8_t>(Project->BuildSetting.ImageQuality);
    View().SetMaximum(kCurrentBar, count);
    for (int32_t i = 0; i < count; ++i) {
        // Checked before taking the next picture, so a cancel stops at a picture boundary.
        if (CancelPending()) break;
        // Pictures are taken by ascending index, so library records follow the project's list
        // order whichever worker finishes first.
        PreparedPicture current = pictures.Take(i);
        const TImageRec& entry = current.Entry;
        // A picture that does not decode is left out, not packed as an empty slide.
        if (!current.Why.empty()) {
            View().Warn("picture \"" + entry.FileName + "\" left out: " + current.Why);
            continue;
        }
        // The current bar shows i before encoding and i + 1 after storing: for the third picture,
        // 2 then 3 of count.
        Progress(kCurrentBar, i, "Compress " + ItemName(entry.FileName, "image_%d", i + 1) + "...");
        const std::vector<uint8_t> jpeg = EncodeJpeg(current.Slide, quality);
        // Freed right after encoding: besides the one being prepared, only one slide is held.
        current.Slide = plat::Bitmap();
        Progress(kCurrentBar, i + 1, "Saving " + ItemName(entry.FileName, "image_%d", i + 1) + "...");
        ImageLibrary->AddImage(jpeg, entry.Interval, entry.TransformID, entry.EffectStep, entry.EffectDelay);
        // Counts only appended records; every left-out picture makes ImageCount one smaller than
        // the list count.
        ++ImagesPacked;
        // A true result from ProcessMessages is recorded in Cancelled.
        if (View().ProcessMessages()) Cancelled = true;
    }
}

void TPcvBuild::SaveMusic() {
    int32_t count = Project->GetListCount(TListKind::Music);
    View().SetMaximum(kCurrentBar, count);
    Progress(kCurrentBar, 0, "Saving screensaver music...");
    for (int32_t i = 0; i < count; ++i) {
        if (CancelPending()) break;
        std::string path = Project->ReadMusic(i);
        // The music bar counts from 1 here, after the reset to 0 above.
        Progress(kCurrentBar, i + 1, "Saving Music: " + path);
        plat::MediaCheck check = plat::CheckMediaFile(path, plat::MediaUse::Music);
        // A file the media check accepts is still refused when it exceeds what a package holds;
        // the replacement result carries that reason for the warning below.
        if (check.ok && !FitsAPackage(path)) check = {false, "", "it is larger than a package can hold"};
        if (!check.ok) {
            View().Warn("music file \"" + path + "\" left out: " + check.reason);
            continue;
        }
        MusicLibrary->AddMusic(path);
        ++MusicPacked;
        if (View().ProcessMessages()) Cancelled = true;
    }
}

void TPcvBuild::SaveParameters() {
    const TBuildSetting& build = Project->BuildSetting;
    std::string splash;
    const TSplashScreen& projectSplash = Project->SplashScreen;
    plat::Bitmap splashPicture;
    // A missing splash file is skipped without a word; one that exists but fails to load gives a
    // warning, and both leave no splash.
    if (projectSplash.UseSplashScreen && plat::FileExists(projectSplash.SplashScreen)) {
        try {
            splashPicture = LoadPictureFile(projectSplash.SplashScreen);
        } catch (const std::exception& e) {
            View().Warn("splash picture \"" + projectSplash.SplashScreen + "\" left out: " + e.what());
        }
    }
    // Fits the splash picture to the slide size and saves it in the work folder; with no picture,
    // splash stays empty.
    if (!splashPicture.Empty()) {
        TImageAdjustSizeProcess fit;
        fit.LoadFrom(splashPicture);
        fit.Width = build.ImageWidth;
        fit.Height = build.ImageHeight;
        fit.Mode = 4;
        fit.Execute();
        splash = WorkFolder + kSplashFileName;
        plat::SaveBitmapFile(fit.Work, splash);
    }
    Progress(kCurrentBar, 0, "Saving screensaver paramenters...");

    TScrPcvParamsFile& p = *ParamsFile;
    FillCommon(p, *Project, EditorInfo);
    p.JpegQuality = build.ImageQuality;
    p.ImageSetting = Project->ImageSetting;
    p.MusicSetting = Project->MusicSetting;
    p.Background = Project->Background;
    p.Effect = Project->Effect;
    // The project's splash settings are copied, then the path is replaced by the work-folder copy,
    // or left empty when no copy was made.
    p.SplashScreen = projectSplash;
    p.SplashScreen.SplashScreen = splash;
    p.Width = build.ImageWidth;
    p.Height = build.ImageHeight;
    // The counts of what the libraries hold, not of the project's lists.
    p.ImageCount = ImagesPacked;
    p.MusicCount = Project->MusicSetting.MuteSound ? 0 : MusicPacked;
    // SaveCommon writes the shared sections and then calls SaveVariant for the slideshow ones.
    p.SaveCommon();
}

std::vector<std::string> TPcvBuild::DataFiles() const {
    // The same three paths CreateDataFiles creates.
    return {WorkFolder + ParamsFileName, WorkFolder + ImagesFileName, WorkFolder + MusicFileName};
}

std::vector<std::string> TPcvBuild::InputFiles() const {
    std::vector<std::string> files = CommonInputFiles(*Project);
    // The splash picture, splash sound and background picture are listed whether or not the
    // project uses them.
    files.push_back(Project->SplashScreen.SplashScreen);
    files.push_back(Project->SplashScreen.SplashScreenSound);
    files.push_back(Project->Background.ImageFile);
    for (int32_t i = 0, n = Project->GetListCount(TListKind::Images); i < n; ++i) {
        TImageRec entry;
        Project->ReadImage(i, entry);
        // Each picture contributes four paths, moved out of the local entry that is discarded
        // afterwards.
        for (std::string* f : {&entry.FileName, &entry.OverlayFile, &entry.MaskFile, &entry.LogoFile})
            files.push_back(std::move(*f));
    }
    for (int32_t i = 0, n = Project->GetListCount(TListKind::Music); i < n; ++i)
        files.push_back(Project->ReadMusic(i));
    return files;
}

std::vector<std::string> TPcvBuild::WorkFiles() const {
    // Adds both libraries to the base class's list.
    std::vector<std::string> files = TCustomBuild::WorkFiles();
    files.push_back(WorkFolder + ImagesFileName);
    files.push_back(WorkFolder + MusicFileName);
    return files;
}

void TPcvBuild::Close() {
    // The stores go first, then the project, then the base class's cleanup.
    ParamsFile.reset();
    ImageLibrary.reset();
    MusicLibrary.reset();
    if (Project) {
        // CloseProject only for a project that opened; one whose OpenProject failed is just freed.
        if (Project->Opened) Project->CloseProject();
        Project.reset();
    }
    TCustomBuild::Close();
}

} // namespace somnex
