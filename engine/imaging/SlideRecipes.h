#pragma once
// How the build and the preview player set up slide preparation for one picture entry of a
// slideshow project. The two differ on purpose: the preview does not check that the wallpaper
// exists, and it always applies the entry's opacity and overlay setting.
#include "engine/imaging/ScrImgProc1.h"
#include "engine/project/Unit_IniPcvProjectFile.h"

namespace somnex {

// The project's settings a slide is made from, as its records.
struct TSlideSettings {
    TImageSetting ImageSetting;
    TScreenSaverBackground Background;
    TBuildSetting BuildSetting; // its image size is the build's slide size
};

// The build: a slide of the project's build size.
void SetUpBuildSlide(TScrImgProc1& proc, const TImageRec& entry, const TSlideSettings& project);
// The preview: a slide of the screen's size. Only for an entry whose picture file exists.
void SetUpPreviewSlide(TScrImgProc1& proc, const TImageRec& entry, const TSlideSettings& project,
                       int32_t screenWidth, int32_t screenHeight);

// Set up, Execute and copy the result out. False when the preparation failed (or, for the
// preview, when the picture file does not exist); `slide` is then left empty.
bool PrepareBuildSlide(const TImageRec& entry, const TSlideSettings& project, plat::Bitmap& slide,
                       const PictureLoader& loader = LoadPictureFile);
bool PreparePreviewSlide(const TImageRec& entry, const TSlideSettings& project, int32_t screenWidth,
                         int32_t screenHeight, plat::Bitmap& slide,
                         const PictureLoader& loader = LoadPictureFile);

} // namespace somnex
