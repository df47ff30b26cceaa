/*
 * Implements the Canvas fill and shape operations, all of which end in FillBox writing solid
 * rectangles into the target bitmap. Shapes become Regions, which Clipped narrows to the bitmap
 * bounds and any clip region before they are filled rect by rect. Outlined shapes are split into
 * an inner region for the brush and a ring for the pen.
 */
#include "platform/raster/Canvas.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

Rect Normalized(const Rect& r) {
    // Swaps corners so a rectangle given right-to-left or bottom-to-top covers the same pixels.
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

// The rectangle must be non-empty and lie inside the bitmap; callers pass only clipped rectangles.
void FillBox(Bitmap& bmp, const Rect& r, Color c) {
    const int bpp = bmp.BytesPerPixel();
    uint8_t* first = bmp.ScanLine(r.Top) + r.Left * bpp;
    for (int x = 0; x < r.Width(); ++x) {
        uint8_t* p = first + x * bpp;
        p[0] = BlueOf(c);
        p[1] = GreenOf(c);
        p[2] = RedOf(c);
        if (bpp == 4) p[3] = 0xFF;
    }
    const size_t bytes = size_t(r.Width()) * size_t(bpp);
    // Rows after the first are copies of the first row's span.
    for (int y = r.Top + 1; y < r.Bottom; ++y) std::memcpy(bmp.ScanLine(y) + r.Left * bpp, first, bytes);
}

} // namespace

Rect Canvas::ClipRect() const {
    Rect r = bmp_.ClipRect();
    if (clip_) r = r.Intersect(clip_->BoundingBox());
    return r;
}

Region Canvas::Clipped(const Region& r) const {
    Region out = r.Intersected(Region::FromRect(bmp_.ClipRect()));
    if (clip_) out.Intersect(*clip_);
    return out;
}

void Canvas::FillSpans(const Region& area, Color c) {
    for (const Rect& r : Clipped(area).Rects()) FillBox(bmp_, r, c);
}

void Canvas::FillRect(const Rect& r, Color c) {
    const Rect n = Normalized(r).Intersect(bmp_.ClipRect());
    if (n.IsEmpty()) return;
    // Without a clip region, the bitmap-clipped rectangle is filled directly and the region work
    // is skipped.
    if (!clip_) {
        FillBox(bmp_, n, c);
        return;
    }
    FillSpans(Region::FromRect(n), c);
}

void Canvas::FillRect(const Rect& r) {
    if (brush_.Style == BrushStyle::Solid) FillRect(r, brush_.BrushColor);
}

void Canvas::FillRegion(const Region& r) {
    if (brush_.Style == BrushStyle::Solid) FillSpans(r, brush_.BrushColor);
}

void Canvas::OutlineRegion(const Region& outer, const Region& inner) {
    const bool pen = pen_.Style == PenStyle::Solid && pen_.Width > 0;
    // With a pen, the brush fills only the inner region and the pen fills the ring outer minus
    // inner, so no pixel is painted twice. Without a pen, the brush covers the whole shape.
    if (brush_.Style == BrushStyle::Solid) FillSpans(pen ? inner : outer, brush_.BrushColor);
    if (pen) FillSpans(outer.Subtracted(inner), pen_.PenColor);
}

void Canvas::Rectangle(const Rect& r) {
    const Rect n = Normalized(r);
    const int pw = std::max(pen_.Width, 0);
    // Shrinking by the pen width puts the outline inside the shape: (0,0,10,10) at width 2 gives
    // inner (2,2,8,8), a ring two pixels wide.
    OutlineRegion(Region::FromRect(n), Region::FromRect(n.Inflate(-pw, -pw)));
}

void Canvas::Ellipse(const Rect& r) {
    const Rect n = Normalized(r);
    const int pw = std::max(pen_.Width, 0);
    OutlineRegion(Region::FromEllipse(n), Region::FromEllipse(n.Inflate(-pw, -pw)));
}

void Canvas::RoundRect(const Rect& r, int ellipseWidth, int ellipseHeight) {
    const Rect n = Normalized(r);
    const int pw = std::max(pen_.Width, 0);
    OutlineRegion(Region::FromRoundRect(n, ellipseWidth, ellipseHeight),
                  Region::FromRoundRect(n.Inflate(-pw, -pw), ellipseWidth - 2 * pw, ellipseHeight - 2 * pw));
}

void Canvas::Polygon(const std::vector<Point>& points, FillRule rule) {
    if (points.empty() || bmp_.Empty()) return;
    if (brush_.Style == BrushStyle::Solid) FillSpans(Region::FromPolygon(points, rule), brush_.BrushColor);
    // A clear pen with a positive width still reaches Polyline, where Line draws nothing for it.
    if (pen_.Width <= 0) return;
    std::vector<PointF> outline;
    outline.reserve(points.size());
    for (const Point& pt : points) outline.push_back({double(pt.X), double(pt.Y)});
    // Closed, so the outline returns to the first point.
    Polyline(outline, true);
}

} // namespace plat
