#pragma once
// How slide preparation reads picture files: one function from a path to a 24-bit bitmap, which
// raises EngineError for a file it cannot read.
#include "platform/raster/Bitmap.h"

#include <cstdint>
#include <functional>
#include <string>

namespace somnex {

// The size the caller will draw the picture at. A decoder that can decode at a reduced scale
// (JPEG) may return a smaller picture as long as it still reaches that size: in both directions
// when it will be stretched, in at least one when it will be fitted inside keeping its
// proportions. 0 × 0 asks for the full picture.
struct PictureSizeHint {
    PictureSizeHint() = default;
    PictureSizeHint(int32_t width, int32_t height, bool fitInside)
        : Width(width), Height(height), FitInside(fitInside) {}

    int32_t Width = 0;
    int32_t Height = 0;
    bool FitInside = false;
    // For a picture drawn at its own size: told the picture's size, answers the part of it that
    // will be seen. A loader that can decode just a part (JPEG) asks it at most once and may then
    // return only that part; a loader that never asks returns the whole picture.
    std::function<plat::Rect(int32_t width, int32_t height)> Used;
};

using PictureLoader = std::function<plat::Bitmap(const std::string& path, const PictureSizeHint& hint)>;

// The engine's picture loader, every format of the decoders.
plat::Bitmap LoadPictureFile(const std::string& path, const PictureSizeHint& hint = {});

} // namespace somnex
