/*
 * Renders transition frames apart from the player: one frame at a given progress, every frame of a
 * run in order, or a contact sheet with one cell per effect. Each entry first runs Prepare, which
 * checks the style and pictures and brings both to the new picture's size in 32-bit pixels.
 * DrawFrame then resets the frame to the old picture and lets the effect's Proc draw over it, so
 * no frame depends on the one before.
 */
#include "engine/transitions/TransitionRender.h"

#include "brindlewood/EngineError.h"
#include "engine/transitions/BitmapView.h"
#include "engine/transitions/PSEffect.h"
#include "engine/transitions/PicShow.h"
#include "engine/transitions/RowOps.h"
#include "platform/raster/Canvas.h"

#include <string>

namespace somnex {

namespace {

struct Prepared {
    plat::Bitmap Old, Image;
};

// The old screen and the image as the player holds them: picture-sized, 32 bits per pixel.
Prepared Prepare(int style, const plat::Bitmap& from, const plat::Bitmap& to) {
    // Styles index TransitionEffects from 1, so any number outside 1..EffectCount throws before a
    // pixel is touched.
    if (style < 1 || style > EffectCount)
        throw EngineError("Transition style " + std::to_string(style) + " does not exist");
    if (from.Empty() || to.Empty()) throw EngineError("Transition pictures must not be empty");
    // Old takes the new picture's size, and the whole old picture is stretched into it without
    // keeping proportions, so every effect sees two pictures of equal size.
    Prepared p{plat::Bitmap(to.Width(), to.Height(), plat::PixelFormat::Pf32), to};
    p.Image.SetPixelFormat(plat::PixelFormat::Pf32);
    StretchCopy(ViewOf(p.Old), {0, 0, to.Width(), to.Height()}, ViewOf(from),
                {0, 0, from.Width(), from.Height()});
    return p;
}

void DrawFrame(int style, int progress, int step, const Prepared& p, plat::Bitmap& frame) {
    const PixelView display = ViewOf(frame);
    CopyPixels(display, ViewOf(p.Old));
    // At 100 or above the frame is the new picture alone; at 0 or below it stays the old one and
    // no effect runs.
    if (progress >= 100) {
        CopyPixels(display, ViewOf(p.Image));
    } else if (progress > 0) {
        plat::Rect update{0, 0, frame.Width(), frame.Height()};
        TransitionEffects[size_t(style - 1)].Proc(display, ViewOf(p.Image), update, step, progress);
    }
}

int ClampStep(int step) {
    return step < 1 ? 1 : step > 100 ? 100 : step;
}

} // namespace

plat::Bitmap RenderTransitionFrame(int style, int progress, const plat::Bitmap& from, const plat::Bitmap& to,
                                   int step) {
    const Prepared p = Prepare(style, from, to);
    plat::Bitmap frame(to.Width(), to.Height(), plat::PixelFormat::Pf32);
    DrawFrame(style, progress < 0 ? 0 : progress, ClampStep(step), p, frame);
    return frame;
}

void ForEachTransitionFrame(int style, const plat::Bitmap& from, const plat::Bitmap& to, int step,
                            bool reverse, const std::function<void(int, const plat::Bitmap&)>& frame) {
    const Prepared p = Prepare(style, from, to);
    step = ClampStep(step);
    // One bitmap serves every frame: the callback gets the same object each time, overwritten by
    // the next frame, so it must copy what it keeps.
    plat::Bitmap display(to.Width(), to.Height(), plat::PixelFormat::Pf32);
    int progress = reverse ? 100 : 0;
    do {
        // Progress advances before each draw, and the loop ends after delivering the frame whose
        // progress satisfies AtEnd.
        progress = NextProgress(progress, step, reverse);
        DrawFrame(style, progress, step, p, display);
        frame(progress, display);
    } while (!AtEnd(progress, reverse));
}

plat::Bitmap EffectsContactSheet(const plat::Bitmap& from, const plat::Bitmap& to, int progress,
                                 int columns) {
    if (columns < 1) columns = 1;
    const int cellW = to.Width(), cellH = to.Height(), label = 16, gap = 4;
    const int rows = (EffectCount + columns - 1) / columns;
    // With 160x120 cells and 4 columns the sheet is 4 * 164 + 4 = 660 pixels wide, and each row of
    // cells adds 120 + 16 + 4 = 140.
    plat::Bitmap sheet(columns * (cellW + gap) + gap, rows * (cellH + label + gap) + gap,
                       plat::PixelFormat::Pf32);
    sheet.Fill(plat::MakeColor(48, 48, 48));
    plat::Canvas canvas(sheet);
    canvas.Font().Size = 7;
    canvas.Font().FontColor = plat::ColorWhite;
    canvas.SetBackgroundMode(plat::BackgroundMode::Transparent);
    const Prepared p = Prepare(1, from, to);
    plat::Bitmap frame(cellW, cellH, plat::PixelFormat::Pf32);
    for (int style = 1; style <= EffectCount; ++style) {
        const int x = gap + ((style - 1) % columns) * (cellW + gap);
        const int y = gap + ((style - 1) / columns) * (cellH + label + gap);
        // Progress is not clamped here, so a negative value shows the old picture in every cell;
        // the step is fixed at 4.
        DrawFrame(style, progress, 4, p, frame);
        canvas.Draw(x, y, frame);
        plat::Rect text{x, y + cellH, x + cellW, y + cellH + label};
        canvas.DrawText(text,
                        std::to_string(style) + " " + std::string(TransitionEffects[size_t(style - 1)].Name),
                        plat::TextFlags::Left | plat::TextFlags::VCenter | plat::TextFlags::SingleLine);
    }
    return sheet;
}

} // namespace somnex
