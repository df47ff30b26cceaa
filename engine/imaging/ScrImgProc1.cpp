/*
 * Builds one slide bitmap, Slide, from settings that the setters only record. Execute draws the
 * background, picture, logo, overlay and caption onto Slide in that order and turns any exception
 * into false. TBaseImgProc holds the canvas size, the background choice and the loading: Load runs
 * the stored Loader and converts to 24 bits, and DrawAtOwnSize lets a loader decode just the part
 * that will show. DrawPicture leaves PictureRect, which BlendPicture and overlay mode 1 read, so
 * those steps must follow it.
 */
#include "engine/imaging/ScrImgProc1.h"

#include "brindlewood/EngineError.h"
#include "engine/imaging/Gradient.h"
#include "engine/imaging/ImageProcess.h"
#include "engine/imaging/ImgColor.h"
#include "engine/imaging/ImgOps.h"
#include "platform/raster/BitmapFile.h"
#include "platform/raster/Canvas.h"

namespace somnex {

using plat::Bitmap;
using plat::Canvas;

void TBaseImgProc::SetCanvas(int32_t width, int32_t height) {
    CanvasWidth = width;
    CanvasHeight = height;
}

void TBaseImgProc::SetPictureLayout(int32_t picturePos, int32_t sizeMode) {
    PicturePos = picturePos;
    SizeMode = sizeMode;
}

void TBaseImgProc::LoadPicture(const std::string& path) {
    PictureFile = path;
}

// DrawBackground fills the slide with BackgroundColor in every mode, so this colour also shows
// around a wallpaper.
void TBaseImgProc::SetBackgroundColor(int32_t color) {
    BackgroundMode = 0;
    BackgroundColor = color;
}

void TBaseImgProc::SetWallpaper(int32_t wallpaperMode, const std::string& path) {
    BackgroundMode = 1;
    WallpaperMode = wallpaperMode;
    WallpaperFile = path;
}

void TBaseImgProc::SetGradient(uint8_t direction, int32_t color1, int32_t color2) {
    BackgroundMode = 2;
    GradientDirection = direction;
    GradientColor1 = color1;
    GradientColor2 = color2;
}

Bitmap TBaseImgProc::Load(const std::string& path, const PictureSizeHint& hint) const {
    Bitmap picture = Loader(path, hint);
    picture.SetPixelFormat(plat::PixelFormat::Pf24);
    return picture;
}

void TBaseImgProc::ReadPicture() {
    if (PictureFile.empty()) return;
    PictureSizeHint hint;
    // Modes 0, 1 and kSizeModeEnlarge are resized to the canvas, so the loader may reduce the
    // picture to that size; only the stretch of mode 1 needs both sides reached. Other modes load
    // the full picture.
    if (SizeMode == 0 || SizeMode == 1 || SizeMode == kSizeModeEnlarge)
        hint = {CanvasWidth, CanvasHeight, SizeMode != 1};
    Picture = Load(PictureFile, hint);
}

plat::Rect TBaseImgProc::DrawAtOwnSize(Canvas& canvas, const std::string& path, bool atRandom,
                                       Bitmap& picture) const {
    bool placed = false;
    plat::Rect at;
    PictureSizeHint hint;
    // A loader calls this once it knows the picture's size; it places the picture, then returns
    // the clip in picture coordinates. A 1000 × 800 picture centred on an 800 × 600 canvas sits at
    // (−100, −100), so the part that shows is (100, 100, 900, 700).
    hint.Used = [&](int32_t w, int32_t h) {
        placed = true;
        at = PlacePicture(canvas.ClipRect(), w, h, atRandom);
        return canvas.ClipRect().Offset(-at.Left, -at.Top);
    };
    picture = Load(path, hint);
    // A loader that decoded the whole picture without asking: place it the usual way.
    if (!placed) at = PlacePicture(canvas.ClipRect(), picture.Width(), picture.Height(), atRandom);
    // A picture cut to the part that shows is drawn at the visible corner of its place. A whole
    // picture is drawn at the place itself, which may lie partly off the canvas.
    const bool whole = picture.Width() == at.Width() && picture.Height() == at.Height();
    const plat::Rect part = whole ? at : at.Intersect(canvas.ClipRect());
    canvas.Draw(part.Left, part.Top, picture);
    return at;
}

void TBaseImgProc::DrawBackground() {
    SetBitmapSize(Slide, CanvasWidth, CanvasHeight, ColorToRGB(BackgroundColor));
    Canvas canvas(Slide);
    // A centred wallpaper goes through DrawAtOwnSize, so a loader that can decode a part need
    // decode only what shows.
    if (BackgroundMode == 1 && !WallpaperFile.empty() && WallpaperMode == 1) {
        Bitmap wallpaper;
        DrawAtOwnSize(canvas, WallpaperFile, false, wallpaper);
    } else if (BackgroundMode == 1 && !WallpaperFile.empty()) {
        const Bitmap wallpaper =
            Load(WallpaperFile,
                 WallpaperMode == 0 ? PictureSizeHint{CanvasWidth, CanvasHeight, false} : PictureSizeHint{});
        switch (WallpaperMode) {
        case 0:
            canvas.StretchDraw(canvas.ClipRect(), wallpaper);
            break;
        case 1:
            DrawCentered(canvas, wallpaper, false);
            break;
        case 2:
            DrawTiled(canvas, canvas.ClipRect(), wallpaper);
            break;
        default:
            break;
        }
    } else if (BackgroundMode == 2) {
        DrawGradient(canvas, GradientDirection, ColorToRGB(GradientColor1), ColorToRGB(GradientColor2),
                     canvas.ClipRect());
    }
}

// Overlay and caption stay set; they are switched off only by an OverlayMode of 0 and a
// CaptionPosition of 0 or less.
void TScrImgProc1::ClearEffects() {
    Masked = false;
    HasLogo = false;
}

void TScrImgProc1::SetMask(const std::string& maskFile, uint8_t opacity) {
    Masked = true;
    MaskFile = maskFile;
    PictureOpacity = opacity;
}

void TScrImgProc1::SetOverlay(int32_t mode, const std::string& path) {
    OverlayMode = mode;
    OverlayFile = path;
}

void TScrImgProc1::SetLogo(int32_t transform, int32_t position, uint8_t opacity, const std::string& path) {
    HasLogo = true;
    LogoTransform = transform;
    LogoPosition = position;
    LogoOpacity = opacity;
    LogoFile = path;
}

void TScrImgProc1::SetCaption(const std::string& text, const std::string& font, int32_t position,
                              int32_t format) {
    CaptionText = text;
    CaptionFont = font;
    CaptionPosition = position;
    CaptionFormat = format;
}

bool TScrImgProc1::Execute() {
    // A failing stage skips every stage after it, and the caller learns of the failure only from
    // the false result.
    try {
        DrawBackground();
        DrawPicture();
        DrawLogo();
        DrawOverlay();
        DrawCaption();
        return true;
    } catch (...) {
        return false;
    }
}

bool TScrImgProc1::DrawSeenPart(Canvas& canvas) {
    // Only an unmasked picture at its own size: the blends need the whole picture.
    if (SizeMode != 2 || Masked || (PicturePos != 0 && PicturePos != 1) || PictureFile.empty()) return false;
    PictureRect = DrawAtOwnSize(canvas, PictureFile, PicturePos == 1, Picture);
    return true;
}

void TScrImgProc1::DrawPicture() {
    Canvas canvas(Slide);
    if (DrawSeenPart(canvas)) return;
    ReadPicture();
    if (SizeMode == 0 || SizeMode == 1 || SizeMode == kSizeModeEnlarge) {
        // Fitting needs the picture's proportions, which a picture without pixels lacks.
        if (Picture.Empty()) throw EngineError("There is no picture to fit");
        // Mode 0 takes FitRect's automatic choice, and mode 1 stretches to the canvas.
        int32_t mode = SizeMode == 0 ? 4 : 1;
        if (SizeMode == kSizeModeEnlarge) {
            // The automatic fit without its rule that small pictures keep their size: fit the
            // width or the height, whichever makes the picture fit inside.
            const float r = float(Picture.Width()) / float(Picture.Height());
            const float t = float(CanvasWidth) / float(CanvasHeight);
            // A 400 × 300 picture on an 800 × 400 canvas is narrower (1.33 < 2), so mode 3 scales
            // it to 533 × 400.
            mode = r - t > 0 ? 2 : r - t < 0 ? 3 : 1;
        }
        ResizeBitmap(Picture, CanvasWidth, CanvasHeight, mode, true);
    }
    // A masked picture is only measured here. It is drawn after blending, or not at all when
    // PictureOpacity is 0.
    if (PicturePos == 0)
        PictureRect = DrawCentered(canvas, Picture, Masked);
    else if (PicturePos == 1)
        PictureRect = DrawAtRandom(canvas, Picture, Masked);
    if (!Masked) return;
    BlendPicture();
    if (PictureOpacity > 0) canvas.StretchDraw(PictureRect, Picture);
}

void TScrImgProc1::BlendPicture() {
    // What the slide showed under the picture before any blending; both blends mix with it.
    Bitmap background;
    // The white fill stays wherever PictureRect reaches past the slide. The copy has the picture's
    // size, which BlendBitmap requires of its background.
    SetBitmapToRect(background, PictureRect, plat::ColorWhite);
    Canvas(background).CopyRect(background.ClipRect(), Slide, PictureRect);
    if (!MaskFile.empty()) {
        const Bitmap loaded = Load(MaskFile, {Picture.Width(), Picture.Height(), false});
        Bitmap mask;
        SetBitmapSize(mask, Picture.Width(), Picture.Height(), plat::ColorWhite);
        Canvas(mask).StretchDraw(mask.ClipRect(), loaded);
        // A white mask pixel gives opacity 255. Picture pixels that are exactly white are copied
        // into the background rather than blended.
        BlendBitmap(2, Picture, &mask, background, 255, plat::ColorWhite);
    }
    // This blend mixes the masked result with the same background again. 255 is skipped because
    // BlendChannel would darken each channel by one level.
    if (PictureOpacity > 0 && PictureOpacity < 255)
        BlendBitmap(1, Picture, nullptr, background, PictureOpacity, plat::ColorWhite);
}

void TScrImgProc1::DrawLogo() {
    if (!HasLogo || LogoPosition <= 0) return;
    TImageLogoProcess process;
    process.LoadFrom(Slide);
    // The logo is read with LoadBitmapFile rather than through Loader, so no size hint applies.
    process.Logo = plat::LoadBitmapFile(LogoFile);
    process.Position = LogoPosition;
    process.Opacity = LogoOpacity;
    process.Transform = LogoTransform;
    process.Execute();
    process.AssignTo(Slide);
}

void TScrImgProc1::DrawOverlay() {
    if (OverlayMode == 0 || OverlayFile.empty()) return;
    const Bitmap overlay = Load(OverlayFile, {});
    Bitmap frame;
    SetBitmapToRect(frame, Canvas(Slide).ClipRect(), plat::ColorWhite);
    // The frame is white and keyed on white, so only the overlay's non-white pixels reach the
    // slide.
    frame.SetTransparentColor(plat::ColorWhite);
    frame.SetTransparent(true);
    if (OverlayMode == 1)
        Canvas(frame).StretchDraw(PictureRect, overlay);
    else if (OverlayMode == 2)
        Canvas(frame).StretchDraw(frame.ClipRect(), overlay);
    Canvas(Slide).Draw(0, 0, frame);
}

void TScrImgProc1::DrawCaption() {
    if (CaptionPosition <= 0) return;
    TImageDrawTextProcess process;
    process.Option = CaptionOption(CaptionFont);
    process.Option.Position = CaptionPosition;
    process.Option.Format = CaptionFormat;
    process.Option.BorderWidth = 0;
    process.Text = CaptionText;
    // Moved through the process rather than copied in and out; it is 24-bit already.
    process.Work = std::move(Slide);
    process.Work.SetPixelFormat(plat::PixelFormat::Pf24);
    // Slide is moved back before rethrowing, so a failed caption still leaves the slide as drawn
    // so far rather than moved out.
    try {
        process.Execute();
    } catch (...) {
        Slide = std::move(process.Work);
        throw;
    }
    Slide = std::move(process.Work);
}

} // namespace somnex
