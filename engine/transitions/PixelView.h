#pragma once
// The effects' row loops work on the platform's pixel views.
#include "platform/raster/PixelView.h"

namespace somnex {

using plat::PixelView;

} // namespace somnex
