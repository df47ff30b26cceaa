/*
 * Builds Region values from shapes by scan-converting each shape into rows of spans and appending
 * them to a SpanRegion, whose Append joins consecutive rows with equal spans into one band. The
 * set operations hand both span regions to SpanRegion::Combine and wrap the result in a new
 * Region; the in-place forms assign that result back. Rects and Native read the bands back out as
 * rectangles, Native passing them on to QRegion for Qt's own drawing.
 */
#include "platform/raster/Region.h"

#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace plat {

namespace {

// Swaps mirrored edges so a rectangle given right to left still covers its pixels: {10, 0, 2, 5}
// becomes {2, 0, 10, 5}. Without this, Rect::IsEmpty would treat it as empty.
Rect Normalized(const Rect& r) {
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

} // namespace

Region Region::FromRect(const Rect& r) {
    const Rect n = Normalized(r);
    SpanRegion s;
    // A zero-width or zero-height rectangle adds no band, so the region stays empty.
    if (!n.IsEmpty()) s.Append(n.Top, n.Bottom, {{n.Left, n.Right}});
    return Region(std::move(s));
}

// Pixels whose centres lie inside the shape, one span per row; equal rows merge into bands.
Region Region::FromRoundRect(const Rect& r, int ellipseWidth, int ellipseHeight) {
    const Rect box = Normalized(r);
    const int w = box.Width(), h = box.Height();
    if (w <= 0 || h <= 0) return {};
    // Radii are clamped to half the box, and the sign of the ellipse size is ignored; for example,
    // a box 10 wide with ellipseWidth -30 gives rx = 5.
    const double rx = std::min(std::abs(ellipseWidth), w) / 2.0,
                 ry = std::min(std::abs(ellipseHeight), h) / 2.0;
    SpanRegion s;
    for (int y = box.Top; y < box.Bottom; ++y) {
        // Each row loses CornerInset whole pixels at both ends. Rows where the two insets meet are
        // skipped, and Append folds the straight middle rows into a single band.
        const int inset = CornerInset(box, rx, ry, y);
        if (box.Left + inset < box.Right - inset) s.Append(y, y + 1, {{box.Left + inset, box.Right - inset}});
    }
    return Region(std::move(s));
}

Region Region::FromEllipse(const Rect& r) {
    const Rect n = Normalized(r);
    // An ellipse is a round rectangle whose corner ellipse is as large as the box, so the four
    // quarter ellipses meet with no straight sides.
    return FromRoundRect(n, n.Width(), n.Height());
}

// A pixel is in when its top-left corner is: the rule the stored pictures were drawn by, which the
// gradient painter's polygons follow too.
Region Region::FromPolygon(const std::vector<Point>& points, FillRule rule) {
    // Fewer than three points enclose no area.
    if (points.size() < 3) return {};
    int minY = points[0].Y, maxY = points[0].Y;
    for (const Point& p : points) minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
    std::vector<Crossing> crossings;
    std::vector<Stretch> stretches;
    std::vector<Span> spans;
    SpanRegion s;
    // Each row is sampled at its integer y, the top edge of the pixel row, which gives the
    // top-left-corner rule. Rows from maxY on hold no pixel.
    for (int y = minY; y < maxY; ++y) {
        stretches.clear();
        PolygonRow(points.data(), points.size(), y, rule, crossings, stretches);
        spans.clear();
        for (const Stretch& st : stretches) {
            // A pixel x is in when From <= x < To, so the first pixel is ceil(From) and the end is
            // ceil(To): the stretch [2.3, 7.0) covers pixels 3 to 6.
            const double a = std::ceil(st.From), b = std::ceil(st.To);
            if (a < b) spans.push_back({int32_t(a), int32_t(b)});
        }
        // Stretches of the non-zero rule may touch; merged, equal rows form one band.
        std::vector<Span> merged;
        for (const Span& sp : spans) {
            // Spans arrive left to right. Touching ones (X0 equal to the previous X1) merge too,
            // so identical rows compare equal in Append and share a band.
            if (!merged.empty() && sp.X0 <= merged.back().X1)
                merged.back().X1 = std::max(merged.back().X1, sp.X1);
            else
                merged.push_back(sp);
        }
        // A row with no spans is dropped by Append, so gaps inside the polygon's height leave no
        // band.
        s.Append(y, y + 1, std::move(merged));
    }
    return Region(std::move(s));
}

Region Region::United(const Region& o) const {
    return Region(SpanRegion::Combine(s_, o.s_, RegionOp::Union));
}
Region Region::Intersected(const Region& o) const {
    return Region(SpanRegion::Combine(s_, o.s_, RegionOp::Intersect));
}
Region Region::Subtracted(const Region& o) const {
    return Region(SpanRegion::Combine(s_, o.s_, RegionOp::Subtract));
}
Region& Region::Unite(const Region& o) {
    // The in-place forms build the combined region and assign it back to this one.
    return *this = United(o);
}
Region& Region::Intersect(const Region& o) {
    return *this = Intersected(o);
}
Region& Region::Subtract(const Region& o) {
    return *this = Subtracted(o);
}

bool Region::IsEmpty() const {
    return s_.Empty();
}

Rect Region::BoundingBox() const {
    return s_.Bounds();
}

bool Region::Contains(int x, int y) const {
    return s_.Contains(x, y);
}

std::vector<Rect> Region::Rects() const {
    std::vector<Rect> out;
    // One rectangle per span per band. Bands run top to bottom and spans left to right, which
    // gives the order promised in the header.
    for (const Band& band : s_.Bands())
        for (const Span& sp : band.Spans) out.push_back({sp.X0, band.Y0, sp.X1, band.Y1});
    return out;
}

QRegion Region::Native() const {
    std::vector<QRect> rects;
    for (const Rect& r : Rects()) rects.emplace_back(r.Left, r.Top, r.Width(), r.Height());
    QRegion q;
    // An empty region leaves the QRegion default-constructed, with no call to setRects.
    if (!rects.empty()) q.setRects(rects.data(), int(rects.size()));
    return q;
}

} // namespace plat
