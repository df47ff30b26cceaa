/*
 * Prepares one preview slide off the form's thread by building the project's slide recipe for an
 * entry and running it. When the recipe fails on a wallpaper, mask, overlay or logo file, that
 * part is recorded as left out and the recipe is built again without it. A failure in the entry's
 * own picture, or in a part already left out, ends the work with a reason. The loader wrapper
 * notes which file failed first and throws once a stop is requested, so cancelling ends the work
 * before its next file.
 */
#include "engine/preview/PreviewSlide.h"

#include "brindlewood/EngineError.h"
#include "engine/decoders/DecodeLimits.h"
#include "engine/imaging/PictureLoader.h"
#include "engine/imaging/SlideRecipes.h"
#include "platform/fs/FileSystem.h"
#include "platform/raster/BitmapFile.h"

#include <exception>
#include <memory>

namespace somnex {

// Removes the prefix only when the message starts with it: "Cannot read picture a.jpg: bad header"
// for "a.jpg" gives "bad header"; any other message is returned whole.
std::string PictureFailureReason(const std::string& Message, const std::string& File) {
    const std::string prefix = "Cannot read picture " + File + ": ";
    return Message.rfind(prefix, 0) == 0 ? Message.substr(prefix.size()) : Message;
}

namespace {

TPreparedSlide PrepareEntry(const TImageRec& Entry, const TIniPCVProjectFile& Project, int32_t Width,
                            int32_t Height, std::set<std::string>& LeftOut, std::stop_token Cancelled) {
    TPreparedSlide made;
    if (Entry.FileName.empty() || !plat::FileExists(Entry.FileName)) {
        made.Failure = "file not found";
        return made;
    }
    std::string failedFile, failure;
    // Records only the first failing path of a round and rethrows, so Execute fails while the loop
    // can tell which file was to blame.
    const PictureLoader loader = [&](const std::string& path, const PictureSizeHint& hint) {
        try {
            if (Cancelled.stop_requested()) throw EngineError("the slide is no longer wanted");
            return LoadPictureFile(path, hint);
        } catch (const std::exception& e) {
            if (failedFile.empty()) {
                failedFile = path;
                failure = e.what();
            }
            throw;
        }
    };
    auto leaveOut = [&](const std::string& what, const std::string& file, const std::string& reason) {
        LeftOut.insert(file);
        made.LeftOut.push_back({what, file, reason});
    };
    // Each round leaves out one more part that failed; there are four such parts.
    for (int round = 0; round < 5; ++round) {
        if (Cancelled.stop_requested()) return made;
        TScrImgProc1 proc;
        proc.Loader = loader;
        SetUpPreviewSlide(proc, Entry, {Project.ImageSetting, Project.Background, Project.BuildSetting},
                          Width, Height);
        // Parts already left out, in this call or an earlier one, are switched off before Execute
        // so they are never read again.
        if (proc.BackgroundMode == 1 && LeftOut.count(proc.WallpaperFile)) proc.BackgroundMode = 0;
        if (proc.Masked && LeftOut.count(proc.MaskFile)) proc.MaskFile.clear();
        if (proc.OverlayMode != 0 && LeftOut.count(proc.OverlayFile)) proc.OverlayMode = 0;
        if (proc.HasLogo && LeftOut.count(proc.LogoFile)) proc.HasLogo = false;
        failedFile.clear();
        failure.clear();
        if (proc.Execute()) {
            proc.MoveResultTo(made.Slide);
            made.Prepared = true;
            return made;
        }
        // A stop or a passed deadline returns unprepared with an empty Failure.
        if (DecodeDeadlinePassed() || Cancelled.stop_requested()) return made;
        std::string part;
        if (failedFile.empty() || failedFile == Entry.FileName) {
            // The logo is read apart from the loader; ask it directly before blaming the picture.
            if (failedFile.empty() && proc.HasLogo) {
                try {
                    plat::LoadBitmapFile(proc.LogoFile);
                } catch (const std::exception& e) {
                    leaveOut("logo", proc.LogoFile, e.what());
                    continue;
                }
            }
            made.Failure = failure.empty() ? "the slide could not be prepared"
                                           : PictureFailureReason(failure, failedFile);
            return made;
        }
        if (proc.BackgroundMode == 1 && failedFile == proc.WallpaperFile)
            part = "wallpaper";
        else if (proc.Masked && failedFile == proc.MaskFile)
            part = "mask";
        else if (proc.OverlayMode != 0 && failedFile == proc.OverlayFile)
            part = "overlay";
        // A failing file that is none of the three parts, or one already left out without helping,
        // ends the slide as a failure.
        if (part.empty() || LeftOut.count(failedFile)) {
            made.Failure = PictureFailureReason(failure, failedFile);
            return made;
        }
        leaveOut(part, failedFile, PictureFailureReason(failure, failedFile));
    }
    made.Failure = "the slide could not be prepared";
    return made;
}

} // namespace

// LeftOut moves into the mutable lambda, so files left out by one run of this work are skipped at
// once by its next run.
TSlideWork PreviewEntryWork(const TImageRec& Entry, const TIniPCVProjectFile& Project, int32_t ScreenWidth,
                            int32_t ScreenHeight, std::set<std::string> LeftOut) {
    // A copy of the settings the slide reads, so the form's project is never read from the worker.
    auto settings = std::make_shared<TIniPCVProjectFile>();
    settings->ImageSetting = Project.ImageSetting;
    settings->Background = Project.Background;
    return [Entry, settings, ScreenWidth, ScreenHeight,
            LeftOut = std::move(LeftOut)](std::stop_token Cancelled) mutable {
        return PrepareEntry(Entry, *settings, ScreenWidth, ScreenHeight, LeftOut, std::move(Cancelled));
    };
}

} // namespace somnex
