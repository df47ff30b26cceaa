#pragma once
// The raster's one scan converter. Regions are kept as horizontal bands of sorted, disjoint spans:
// building one from a few thousand rectangles is a sweep, and drawing through one is a row copy
// per span. The row scans of polygons and rounded corners are shared with the canvas's regions
// and the gradient painter, which round the edges they return in their own way.
#include "platform/raster/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

enum class FillRule {
    EvenOdd, // "alternate"
    NonZero, // "winding"
};

struct Span {
    int32_t X0 = 0, X1 = 0; // columns X0 .. X1-1
    bool operator==(const Span&) const = default;
};

struct Band {
    int32_t Y0 = 0, Y1 = 0; // rows Y0 .. Y1-1, all with the same spans
    std::vector<Span> Spans;
};

enum class RegionOp { Union, Intersect, Subtract };

class SpanRegion {
public:
    static SpanRegion Full(int32_t w, int32_t h);
    // a op b; Subtract is a minus b.
    static SpanRegion Combine(const SpanRegion& a, const SpanRegion& b, RegionOp op);

    const std::vector<Band>& Bands() const { return bands_; }
    bool Empty() const { return bands_.empty(); }
    bool Contains(int32_t x, int32_t y) const;
    int64_t Area() const;
    // The smallest rectangle holding the region (empty rectangle for an empty region).
    Rect Bounds() const;

private:
    friend class RegionBuilder;
    friend class Region;
    // Appends rows y0..y1-1 with the given spans, merging into the last band when it continues it.
    void Append(int32_t y0, int32_t y1, std::vector<Span>&& spans);

    std::vector<Band> bands_;
};

// Collects rectangles, polygons (non-zero winding) and rounded rectangles, clipped to the picture
// (0, 0, w, h), and builds their union. A pixel belongs to a polygon or rounded rectangle when its
// centre does.
class RegionBuilder {
public:
    RegionBuilder(int32_t w, int32_t h) : w_(w), h_(h) {}

    void AddRect(const Rect& r);
    void AddRect(int32_t l, int32_t t, int32_t r, int32_t b) { AddRect(Rect{l, t, r, b}); }
    void AddPolygon(const std::vector<Point>& points);
    // The rectangle with its corners cut by quarter ellipses ew wide and eh high.
    void AddRoundRect(const Rect& r, int32_t ew, int32_t eh);

    SpanRegion Build();

private:
    void AddRowSpan(int32_t y, double xa, double xb);

    int32_t w_, h_;
    std::vector<Rect> rects_;
    std::vector<std::vector<Span>> rows_; // per-row spans of the curved shapes, sized on first use
};

// Where a polygon's edges cross the line at height y, each with the way its edge runs (+1 down).
// An edge holds its upper end and not its lower one, so a corner on the line counts once.
struct Crossing {
    double X;
    int Dir;
};

// The stretches [from, to) of the line at height y inside the polygon under `rule`, left to right,
// appended to `out`; `crossings` is scratch space.
struct Stretch {
    double From, To;
};
void PolygonRow(const Point* points, size_t count, double y, FillRule rule, std::vector<Crossing>& crossings,
                std::vector<Stretch>& out);

// Half the width, measured from a corner ellipse's centre, of a rectangle spanning rows top ..
// bottom - 1 with corners cut by quarter ellipses of radii rx, ry, on the line at height yc (a
// pixel centre): rx along the straight sides, less where a corner cuts it.
double CornerHalfWidth(int32_t top, int32_t bottom, double rx, double ry, double yc);

// Whole pixels lost at each end of row y of `box` to such corners, by pixel centres: the rounding
// the canvas's shapes and the gradient's ellipses share. No cut for radii under one pixel.
int32_t CornerInset(const Rect& box, double rx, double ry, int32_t y);

} // namespace plat
