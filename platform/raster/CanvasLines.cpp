/*
 * Draws pen lines and single pixels for Canvas. Line rejects non-finite coordinates and sends pens
 * wider than one pixel to WideSegment, which fills a rotated rectangle as a polygon region.
 * Otherwise Line clips the segment and steps along it with integer Bresenham. Polyline chains Line
 * calls and sums their work estimates, and single pixels go through SetPixel's bounds and
 * clip-region checks.
 */
#include "platform/raster/Canvas.h"

#include "platform/raster/Clip.h"

#include <cmath>
#include <cstdlib>

namespace plat {

int64_t Canvas::Line(PointF a, PointF b) {
    if (pen_.Style != PenStyle::Solid || bmp_.Empty()) return 0;
    if (!std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) || !std::isfinite(b.Y)) return 0;
    if (pen_.Width > 1) return WideSegment(a, b);
    // Clipped a pixel beyond the bitmap, so the steps into it are those of the whole line.
    if (!ClipSegment(a, b, -1, -1, bmp_.Width() + 1, bmp_.Height() + 1)) return 0;
    // Clipping keeps these within a pixel of the bitmap, so the int conversions stay in range.
    int x0 = int(std::floor(a.X)), y0 = int(std::floor(a.Y));
    const int x1 = int(std::floor(b.X)), y1 = int(std::floor(b.Y));
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    // The loop stops on reaching b's pixel, so b is left out. When b was cut at the margin, that
    // pixel lies outside the bitmap anyway.
    while (x0 != x1 || y0 != y1) {
        SetPixel(x0, y0, pen_.PenColor);
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
    // This is |dx| + |dy|, since dy is negative: (0,0) to (3,1) returns 4, while 3 pixels are
    // drawn.
    return int64_t(dx) - dy;
}

int64_t Canvas::Polyline(const std::vector<PointF>& points, bool closed) {
    if (points.empty()) return 0;
    // A closed line adds the segment from the last point back to the first through the modulo
    // below; a single open point has no segments.
    const size_t segments = closed ? points.size() : points.size() - 1;
    int64_t work = 0;
    for (size_t i = 0; i < segments; ++i) work += Line(points[i], points[(i + 1) % points.size()]);
    return work;
}

void Canvas::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= bmp_.Width() || y >= bmp_.Height()) return;
    // The clip region is consulted only for pixels inside the bitmap.
    if (clip_ && !clip_->Contains(x, y)) return;
    bmp_.SetPixel(x, y, c);
}

// A rectangle reaching half the pen past both ends, which also covers the joins with the
// neighbouring segments.
int64_t Canvas::WideSegment(PointF a, PointF b) {
    const double h = pen_.Width / 2.0;
    double dx = b.X - a.X, dy = b.Y - a.Y;
    const double len = std::hypot(dx, dy);
    // A zero-length segment uses the x direction, giving a square of the pen's width around a.
    if (len == 0)
        dx = h, dy = 0;
    else
        dx = dx / len * h, dy = dy / len * h;
    // The corners reach h beyond a and b and h to each side. (0,0) to (10,0) at width 4 gives
    // (-2,-2), (12,-2), (12,2) and (-2,2).
    const std::vector<PointF> quad{{a.X - dx + dy, a.Y - dy - dx},
                                   {b.X + dx + dy, b.Y + dy - dx},
                                   {b.X + dx - dy, b.Y + dy + dx},
                                   {a.X - dx - dy, a.Y - dy + dx}};
    // A few pixels of margin keep the cut edges off the bitmap.
    const double m = 4;
    const std::vector<PointF> clipped = ClipPolygon(quad, -m, -m, bmp_.Width() + m, bmp_.Height() + m);
    if (clipped.size() < 3) return 0;
    std::vector<Point> corners;
    corners.reserve(clipped.size() + 1);
    for (const PointF& p : clipped) corners.push_back({int(std::lround(p.X)), int(std::lround(p.Y))});
    // The first corner is repeated to close the outline.
    corners.push_back(corners.front());
    const Region area = Region::FromPolygon(corners, FillRule::NonZero);
    const Rect box = area.BoundingBox().Intersect(bmp_.ClipRect());
    FillSpans(area, pen_.PenColor);
    // The covered box, clipped to the bitmap, is the work estimate.
    return int64_t(box.Width()) * box.Height();
}

} // namespace plat
