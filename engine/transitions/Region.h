#pragma once
// The reveal effects draw through the raster's span regions.
#include "engine/transitions/Geometry.h"
#include "platform/raster/SpanRegion.h"

namespace somnex {

using plat::Band;
using plat::RegionBuilder;
using plat::RegionOp;
using plat::Span;
using plat::SpanRegion;

} // namespace somnex
