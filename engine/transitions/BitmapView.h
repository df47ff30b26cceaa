#pragma once
// Row views of the raster stand-in's bitmaps, for the effects' row loops.
#include "engine/transitions/PixelView.h"

namespace somnex {

using plat::ViewOf;

} // namespace somnex
