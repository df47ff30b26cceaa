#pragma once
// An area of the pixel plane made of rectangles, rounded rectangles, ellipses and polygons,
// combined by union, intersection and difference, kept as the raster's span bands. Used to clip
// canvas drawing.
#include "platform/raster/Geometry.h"
#include "platform/raster/SpanRegion.h"

#include <utility>
#include <vector>

class QRegion;

namespace plat {

class Region {
public:
    Region() = default; // empty

    static Region FromRect(const Rect& r);
    // The rectangle with its corners cut by quarter ellipses `ellipseWidth` wide and
    // `ellipseHeight` high (whole-ellipse sizes, clamped to the rectangle's).
    static Region FromRoundRect(const Rect& r, int ellipseWidth, int ellipseHeight);
    // The ellipse inscribed in the rectangle.
    static Region FromEllipse(const Rect& r);
    static Region FromPolygon(const std::vector<Point>& points, FillRule rule);

    Region United(const Region& o) const;
    Region Intersected(const Region& o) const;
    Region Subtracted(const Region& o) const;
    Region& Unite(const Region& o);
    Region& Intersect(const Region& o);
    Region& Subtract(const Region& o);

    bool IsEmpty() const;
    Rect BoundingBox() const;
    bool Contains(int x, int y) const;
    // Non-overlapping rectangles, sorted top to bottom then left to right.
    std::vector<Rect> Rects() const;

    const SpanRegion& Spans() const { return s_; }
    // For clipping Qt's own drawing (text).
    QRegion Native() const;

private:
    explicit Region(SpanRegion s) : s_(std::move(s)) {}
    SpanRegion s_;
};

} // namespace plat
