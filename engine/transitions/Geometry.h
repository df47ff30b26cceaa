#pragma once
// Plain geometry the effects are described in: picture pixels, origin top-left, right and bottom
// exclusive. Coordinates outside the picture are allowed; drawing clips them.
#include "platform/raster/Geometry.h"

#include <cstdint>
#include <vector>

namespace somnex {

// The older names, kept for the tests written against them; new code uses plat::Rect and plat::Point.
using TRect = plat::Rect;
using TPoint = plat::Point;
using TPolygon = std::vector<plat::Point>;

// The quantities every effect derives from the picture size, Step and progress P.
struct Extents {
    int32_t W = 0, H = 0; // picture size
    int32_t X = 0, Y = 0; // revealed extents, proportional to the picture
    int32_t E = 0;        // step extent
    int32_t P = 0;        // progress 1..99
    int32_t Step = 0;
};

Extents ComputeExtents(int32_t w, int32_t h, int32_t step, int32_t progress);

} // namespace somnex
