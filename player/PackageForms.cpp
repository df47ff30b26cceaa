/*
 * Adapts the engine's two preview forms so their settings and media come from a PackageShow
 * instead of a project file. PackageSlideshow copies the slideshow settings into a fresh project
 * and applies it, answers list counts and entries through the show, and hands each picture's JPEG
 * bytes to a worker closure that decodes the picture and fits it to the screen. PackageFlash
 * copies the flash settings and exit flags, then asks the show for the movie at the position the
 * base form picks. Both hold a reference to the show, so the show must outlive them.
 */
#include "player/PackageForms.h"

#include "engine/decoders/JpegCodec.h"
#include "engine/imaging/ImageProcess.h"
#include "engine/preview/PreviewFlags.h"
#include "engine/preview/PreviewHelpers.h"

#include <cstdlib>

namespace player {

using namespace somnex;

// A sensitivity of zero or below falls back to the preview's threshold; zero is also what
// readCommon stores when the package has no sensitivity key.
int32_t MouseThreshold(int32_t Sensitivity) {
    return Sensitivity > 0 ? Sensitivity : TMousePointMeasure::MovementThreshold;
}

plat::Bitmap SlideForScreen(const std::vector<uint8_t>& Jpeg, int32_t Width, int32_t Height) {
    plat::Bitmap picture = DecodeJpegScaled(Jpeg.data(), Jpeg.size(), "packaged picture", Width, Height);
    // The decoded picture is returned as it is when the target size is not positive or the decoder
    // already produced exactly the screen size; only otherwise is it resized.
    if (Width <= 0 || Height <= 0 || (picture.Width() == Width && picture.Height() == Height)) return picture;
    TImageAdjustSizeProcess fit;
    fit.LoadFrom(picture);
    fit.Width = Width;
    fit.Height = Height;
    // Fit to the width or to the height, whichever keeps the whole slide on screen; a smaller
    // screen or a larger one alike, since the slide was made for the build size.
    const double slideRatio = double(picture.Width()) / picture.Height(),
                 screenRatio = double(Width) / Height;
    // Equal ratios choose 1, a picture wider than the screen 2, a taller one 3. For example,
    // 1600x900 on 1024x768 compares 1.78 with 1.33 and takes 2. The ratios are compared with exact
    // floating equality.
    fit.Mode = slideRatio == screenRatio ? 1 : (slideRatio > screenRatio ? 2 : 3);
    fit.Execute();
    plat::Bitmap slide;
    fit.AssignTo(slide);
    return slide;
}

PackageSlideshow::PackageSlideshow(IPreviewServices& Services, const TPreviewWindowFactory& MakeWindow,
                                   TPreviewMessages Messages, const TPcvPreviewParts& Parts,
                                   PackageShow& Show, bool Password)
    : TFrmPcvEnginePreview(Services, MakeWindow, std::move(Messages), Parts), show_(Show),
      password_(Password) {}

// The file name is ignored. Only the fields copied here reach the project, and the package's Width
// and Height become the build size.
void PackageSlideshow::LoadProject(const std::string&) {
    const TScrPcvParamsFile& p = show_.Slideshow();
    Project = std::make_unique<TIniPCVProjectFile>();
    Project->ScrInfo = p.ScrInfo;
    Project->ControlSetting = p.ControlSetting;
    Project->ImageSetting = p.ImageSetting;
    Project->MusicSetting = p.MusicSetting;
    Project->Background = p.Background;
    Project->SplashScreen = p.SplashScreen;
    Project->Effect = p.Effect;
    Project->BuildSetting.ImageWidth = p.Width;
    Project->BuildSetting.ImageHeight = p.Height;
    // The slides are fitted to the screen; the display mode is never changed.
    ChangeDisplayMode = false;
    // ApplyProject comes last, after every project field and ChangeDisplayMode have been set.
    ApplyProject();
}

// Each move is measured against the stored point. A jump past the threshold on either axis closes
// every display; a smaller one becomes the new reference. So with a threshold of 10, steps of 5
// pixels never end the show, however far they add up.
void PackageSlideshow::MouseMove(int32_t X, int32_t Y) {
    if (!ThePreviewFlags().ExitOnMouse) return;
    const plat::ScreenPoint at = TheMouseMeasure().Point();
    const int32_t threshold = MouseThreshold(show_.Common().ControlSetting.MouseSensitvity);
    if (std::abs(X - at.X) > threshold || std::abs(Y - at.Y) > threshold)
        TheMultiDisplayManager().CloseAll();
    else
        TheMouseMeasure().SetPoint(X, Y);
}

// Any list kind other than Images is answered with the music count.
int32_t PackageSlideshow::ListCount(TListKind List) const {
    return List == TListKind::Images ? show_.PictureCount() : show_.MusicCount();
}

// The bytes stay in jpeg_ until SlideWork takes them, so SlideWork must follow the ReadImageEntry
// of the same entry. haveJpeg_ records whether that read succeeded.
void PackageSlideshow::ReadImageEntry(int32_t Index, TImageRec& Entry) {
    haveJpeg_ = show_.ReadPicture(Index, Entry, &jpeg_);
}

std::string PackageSlideshow::ReadMusicFile(int32_t Index) {
    return show_.MusicFile(Index);
}

TSlideWork PackageSlideshow::SlideWork(const TImageRec&) {
    // The compressed picture goes to the worker with the work: one at a time, and only until its
    // slide is made.
    auto jpeg = std::make_shared<std::vector<uint8_t>>();
    // After a failed read the shared buffer stays empty, and the worker returns an unprepared
    // slide.
    if (haveJpeg_) jpeg->swap(jpeg_);
    haveJpeg_ = false;
    // Swapping with a temporary also releases jpeg_'s capacity, so the form keeps no picture
    // between reads.
    std::vector<uint8_t>().swap(jpeg_);
    // The screen size is captured when the work is made, not when the worker runs it.
    return [jpeg, width = PicShow_Screen->ScreenWidth(),
            height = PicShow_Screen->ScreenHeight()](std::stop_token) {
        TPreparedSlide made;
        if (jpeg->empty()) return made;
        made.Slide = SlideForScreen(*jpeg, width, height);
        // The compressed bytes are freed as soon as the slide exists, although the buffer object
        // lives as long as the closure.
        std::vector<uint8_t>().swap(*jpeg);
        // A decode that yields an empty bitmap leaves the slide unprepared.
        made.Prepared = !made.Slide.Empty();
        return made;
    };
}

PackageFlash::PackageFlash(IPreviewServices& Services, const TPreviewWindowFactory& MakeWindow,
                           TVcvPreviewParts Parts, PackageShow& Show, bool Password)
    : TFrmVcvEnginePreview(Services, MakeWindow, std::move(Parts)), show_(Show), password_(Password) {}

// Unlike the slideshow, this writes the exit flags straight into the global preview flags and the
// mouse settings into the form's own members.
void PackageFlash::LoadProject(const std::string&) {
    const TScrVcvParamsFile& p = show_.Flash();
    Project = std::make_unique<TIniVCVProjectFile>();
    Project->ScrInfo = p.ScrInfo;
    Project->ControlSetting = p.ControlSetting;
    Project->FlashSetting = p.FlashSetting;
    ThePreviewFlags().ExitOnKey = p.ControlSetting.RestoreNormalKey;
    ThePreviewFlags().ExitOnMouse = p.ControlSetting.RestoreMouse;
    ShowMouseCursor = p.ControlSetting.ShowMouseCursor;
    AllowMouseEvent = p.ControlSetting.AllowMouseEvent;
}

// The base form's NextMoviePosition picks the index from the order mode and count. The name is
// empty when that movie cannot be extracted.
std::string PackageFlash::NextMovieFile(int32_t OrderMode, int32_t Count) {
    return show_.MovieFile(NextMoviePosition(OrderMode, Count));
}

int32_t PackageFlash::MovieCount() const {
    return show_.MovieCount();
}

} // namespace player
