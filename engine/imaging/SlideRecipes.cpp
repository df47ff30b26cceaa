/*
 * Turns one picture entry and the project's settings into calls on a TScrImgProc1, runs it and
 * hands the slide out. The build and preview set-ups share the layout, caption, background and
 * logo helpers. They differ in canvas size and in which files they check before passing them on.
 * PrepareBuildSlide and PreparePreviewSlide each make a fresh processor per slide and install the
 * caller's loader before set-up.
 */
#include "engine/imaging/SlideRecipes.h"

#include "platform/fs/FileSystem.h"

namespace somnex {

namespace {

// A caption position of -1 in the entry means the project's caption position is used; any other
// value, 0 included, is passed as it stands.
void SetCommonParts(TScrImgProc1& proc, const TImageRec& entry, const TSlideSettings& project) {
    proc.SetPictureLayout(project.ImageSetting.ImagePos, project.ImageSetting.SizeMode);
    proc.SetCaption(entry.Caption, entry.CaptionFont,
                    entry.CaptionPos == -1 ? project.ImageSetting.CaptionPos : entry.CaptionPos,
                    entry.CaptionAlign);
}

// The colour is always set; when the wallpaper must exist and its file is missing, SetWallpaper is
// skipped and only the colour is given.
void SetBackground(TScrImgProc1& proc, const TSlideSettings& project, bool wallpaperMustExist) {
    const TScreenSaverBackground& bg = project.Background;
    proc.SetBackgroundColor(bg.BackgroundColor);
    if (bg.BackgroundMode == 1) {
        if (!wallpaperMustExist || plat::FileExists(bg.ImageFile))
            proc.SetWallpaper(bg.ImageWallpaperMode, bg.ImageFile);
    } else if (bg.BackgroundMode == 2) {
        // The direction is narrowed to a byte, so a value outside 0..255 wraps modulo 256.
        proc.SetGradient(uint8_t(bg.GradientDirection), bg.GradientColor_01, bg.GradientColor_02);
    }
}

// A position of 0 or below means no logo, and a missing logo file is skipped silently.
void SetLogo(TScrImgProc1& proc, const TImageRec& entry) {
    if (entry.LogoPos > 0 && plat::FileExists(entry.LogoFile))
        proc.SetLogo(entry.LogoTransform, entry.LogoPos, entry.LogoAlpha, entry.LogoFile);
}

// Clearing slide first means a failed Execute leaves it empty; on success the processor's slide is
// moved out rather than copied.
bool Run(TScrImgProc1& proc, plat::Bitmap& slide) {
    slide = plat::Bitmap();
    if (!proc.Execute()) return false;
    proc.MoveResultTo(slide);
    return true;
}

} // namespace

void SetUpBuildSlide(TScrImgProc1& proc, const TImageRec& entry, const TSlideSettings& project) {
    proc.SetCanvas(project.BuildSetting.ImageWidth, project.BuildSetting.ImageHeight);
    // A missing picture file is never named, so the processor runs without one.
    if (plat::FileExists(entry.FileName)) proc.LoadPicture(entry.FileName);
    SetCommonParts(proc, entry, project);
    SetBackground(proc, project, true);
    // A transparent entry always gets the mask step with its opacity; a missing mask file is
    // passed as an empty name.
    if (entry.Transparent)
        proc.SetMask(plat::FileExists(entry.MaskFile) ? entry.MaskFile : "", entry.Opacity);
    if (entry.OverlayMode > 0 && plat::FileExists(entry.OverlayFile))
        proc.SetOverlay(entry.OverlayMode, entry.OverlayFile);
    SetLogo(proc, entry);
}

void SetUpPreviewSlide(TScrImgProc1& proc, const TImageRec& entry, const TSlideSettings& project,
                       int32_t screenWidth, int32_t screenHeight) {
    proc.SetCanvas(screenWidth, screenHeight);
    // No existence check here: PreparePreviewSlide checks the picture before calling this.
    proc.LoadPicture(entry.FileName);
    SetCommonParts(proc, entry, project);
    SetBackground(proc, project, false);
    // Unlike the build, the opacity is passed even for an entry that is not transparent, with an
    // empty mask name then.
    proc.SetMask(entry.Transparent && plat::FileExists(entry.MaskFile) ? entry.MaskFile : "", entry.Opacity);
    // A missing overlay file passes mode 0, turning the overlay off; an existing one passes the
    // entry's mode as it stands.
    proc.SetOverlay(plat::FileExists(entry.OverlayFile) ? entry.OverlayMode : 0, entry.OverlayFile);
    SetLogo(proc, entry);
}

bool PrepareBuildSlide(const TImageRec& entry, const TSlideSettings& project, plat::Bitmap& slide,
                       const PictureLoader& loader) {
    TScrImgProc1 proc;
    proc.Loader = loader;
    SetUpBuildSlide(proc, entry, project);
    return Run(proc, slide);
}

bool PreparePreviewSlide(const TImageRec& entry, const TSlideSettings& project, int32_t screenWidth,
                         int32_t screenHeight, plat::Bitmap& slide, const PictureLoader& loader) {
    slide = plat::Bitmap();
    // The preview fails before any set-up when the picture is missing, with slide already emptied.
    if (!plat::FileExists(entry.FileName)) return false;
    TScrImgProc1 proc;
    proc.Loader = loader;
    SetUpPreviewSlide(proc, entry, project, screenWidth, screenHeight);
    return Run(proc, slide);
}

} // namespace somnex
