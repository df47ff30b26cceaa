#pragma once
// Clipping in fractional coordinates, so that shapes reaching far outside the bitmap reach the
// rasteriser with small coordinates.
#include "platform/raster/Geometry.h"

#include <vector>

namespace plat {

// The polygon cut to the box x0..x1, y0..y1; keeps the winding number of every point inside it,
// which is all a fill needs.
std::vector<PointF> ClipPolygon(const std::vector<PointF>& in, double x0, double y0, double x1, double y1);

// Narrows segment a-b to the part inside the box; false when none of it is.
bool ClipSegment(PointF& a, PointF& b, double x0, double y0, double x1, double y1);

} // namespace plat
