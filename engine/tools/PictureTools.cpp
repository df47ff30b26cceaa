/*
 * Forwards tool calls to the engine's picture loaders, its catalogue of numbered transition
 * effects and its gradient drawing. Tools then need only the one tools header. The effect calls
 * pass style numbers through unchanged: 0 is "Custom" and 1..150 are the table's effects.
 */
#include "somnex/EngineTools.h"

#include "engine/decoders/PictureFormats.h"
#include "engine/imaging/Gradient.h"
#include "engine/transitions/PSEffect.h"
#include "engine/transitions/TransitionRender.h"
#include "platform/raster/BitmapFile.h"
#include "platform/raster/Canvas.h"

namespace somnex::tools {

bool IsPictureExtension(const std::string& path) {
    return somnex::IsPictureExtension(path);
}

plat::Bitmap LoadPicture(const std::string& path) {
    return somnex::LoadPicture(path);
}

void CheckPictureHeader(const std::string& path) {
    somnex::CheckPictureHeader(path);
}

plat::Bitmap LoadBitmapPicture(const std::string& path) {
    return plat::LoadBitmapFile(path);
}

int32_t EffectCount() {
    return somnex::EffectCount;
}

// The name is copied into a std::string. Styles outside 0..150 give an empty string.
std::string EffectName(int32_t style) {
    return std::string(somnex::EffectName(style));
}

// Returns 0 for "Custom" in any case and -1 when no name matches. For duplicated names it returns
// the first style.
int32_t EffectStyleByName(const std::string& name) {
    return somnex::StyleByName(name);
}

plat::Bitmap EffectsContactSheet(const plat::Bitmap& from, const plat::Bitmap& to, int progress,
                                 int columns) {
    return somnex::EffectsContactSheet(from, to, progress, columns);
}

void ForEachTransitionFrame(int style, const plat::Bitmap& from, const plat::Bitmap& to, int step,
                            const std::function<void(int progress, const plat::Bitmap& frame)>& frame) {
    // Passes false for the engine's extra flag, which this wrapper does not expose.
    somnex::ForEachTransitionFrame(style, from, to, step, false, frame);
}

plat::Bitmap GradientPicture(int32_t width, int32_t height, uint8_t direction, plat::Color color1,
                             plat::Color color2) {
    // The canvas draws into b, and the gradient fills b's clip rect, which is the whole new
    // bitmap.
    plat::Bitmap b(width, height);
    plat::Canvas canvas(b);
    somnex::DrawGradient(canvas, direction, color1, color2, b.ClipRect());
    return b;
}

plat::Bitmap GradientSheet(int32_t width, int32_t height, plat::Color color1, plat::Color color2) {
    return somnex::RenderGradientSheet(width, height, color1, color2);
}

} // namespace somnex::tools
