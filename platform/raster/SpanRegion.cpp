/*
 * Implements band-of-spans regions. Per-row union, intersection and difference are run by Combine
 * on every slab between the distinct band edges of both inputs. RegionBuilder clips rectangles and
 * per-row curve spans to the picture and sweeps them into bands. The polygon row scan and the
 * corner ellipse widths are shared with Region and the gradient painter. Every span list here is
 * kept sorted by X0 and disjoint, and Append keeps results compact by extending the last band when
 * the next rows repeat its spans.
 */
#include "platform/raster/SpanRegion.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// Sorts spans and merges the ones that overlap or touch.
void Normalize(std::vector<Span>& spans) {
    // Sorts and merges in place, with out indexing the last kept span. Touching spans merge:
    // {0,3},{3,5},{7,9} becomes {0,5},{7,9}.
    if (spans.size() < 2) return;
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.X0 < b.X0; });
    size_t out = 0;
    for (size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].X0 <= spans[out].X1)
            spans[out].X1 = std::max(spans[out].X1, spans[i].X1);
        else
            spans[++out] = spans[i];
    }
    spans.resize(out + 1);
}

std::vector<Span> UnionSpans(const std::vector<Span>& a, const std::vector<Span>& b) {
    std::vector<Span> r;
    r.reserve(a.size() + b.size());
    // std::merge keeps the combined list sorted by X0; Normalize then joins spans that overlap or
    // touch across the two inputs.
    std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(r),
               [](const Span& x, const Span& y) { return x.X0 < y.X0; });
    Normalize(r);
    return r;
}

// Two-pointer walk: the span that ends first cannot meet any later span of the other list, so it
// is the one skipped. For example, a = {0,5} and b = {2,3},{4,8} give {2,3},{4,5}.
std::vector<Span> IntersectSpans(const std::vector<Span>& a, const std::vector<Span>& b) {
    std::vector<Span> r;
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        int32_t x0 = std::max(a[i].X0, b[j].X0), x1 = std::min(a[i].X1, b[j].X1);
        if (x0 < x1) r.push_back({x0, x1});
        if (a[i].X1 < b[j].X1)
            ++i;
        else
            ++j;
    }
    return r;
}

// j only moves forward, since spans of a are sorted. It stops at the first b span that may still
// overlap, because that span can overlap the next span of a too.
std::vector<Span> SubtractSpans(const std::vector<Span>& a, const std::vector<Span>& b) {
    std::vector<Span> r;
    size_t j = 0;
    for (Span s : a) {
        while (j < b.size() && b[j].X1 <= s.X0) ++j;
        // For every b span overlapping s, the part of s left of it is kept and s is cut to start
        // after it. For example, s = {0,10} with b = {2,4},{6,12} gives {0,2} and {4,6}, and no
        // tail, since X0 becomes 12.
        for (size_t k = j; k < b.size() && b[k].X0 < s.X1; ++k) {
            if (b[k].X0 > s.X0) r.push_back({s.X0, b[k].X0});
            s.X0 = std::max(s.X0, b[k].X1);
        }
        if (s.X0 < s.X1) r.push_back(s);
    }
    return r;
}

} // namespace

SpanRegion SpanRegion::Full(int32_t w, int32_t h) {
    SpanRegion r;
    // A non-positive size gives an empty region.
    if (w > 0 && h > 0) r.bands_.push_back({0, h, {{0, w}}});
    return r;
}

void SpanRegion::Append(int32_t y0, int32_t y1, std::vector<Span>&& spans) {
    // Bands never hold an empty span list. Empty() relies on this, and so does Bounds, which reads
    // front() and back().
    if (spans.empty() || y0 >= y1) return;
    if (!bands_.empty() && bands_.back().Y1 == y0 && bands_.back().Spans == spans) {
        bands_.back().Y1 = y1;
        return;
    }
    bands_.push_back({y0, y1, std::move(spans)});
}

SpanRegion SpanRegion::Combine(const SpanRegion& a, const SpanRegion& b, RegionOp op) {
    // Between two consecutive distinct edges, each input has one fixed span list or none, so each
    // slab needs one span operation.
    std::vector<int32_t> ys;
    for (const Band& band : a.bands_) ys.insert(ys.end(), {band.Y0, band.Y1});
    for (const Band& band : b.bands_) ys.insert(ys.end(), {band.Y0, band.Y1});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    static const std::vector<Span> none;
    SpanRegion r;
    size_t ia = 0, ib = 0;
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        int32_t y0 = ys[k], y1 = ys[k + 1];
        while (ia < a.bands_.size() && a.bands_[ia].Y1 <= y0) ++ia;
        while (ib < b.bands_.size() && b.bands_[ib].Y1 <= y0) ++ib;
        // A band covers the slab only if it starts at or before y0; otherwise the slab lies in a
        // gap and counts as no spans. A union then takes the other side's spans, and an
        // intersection is empty.
        const auto& sa = ia < a.bands_.size() && a.bands_[ia].Y0 <= y0 ? a.bands_[ia].Spans : none;
        const auto& sb = ib < b.bands_.size() && b.bands_[ib].Y0 <= y0 ? b.bands_[ib].Spans : none;
        switch (op) {
        case RegionOp::Union:
            r.Append(y0, y1, UnionSpans(sa, sb));
            break;
        case RegionOp::Intersect:
            r.Append(y0, y1, IntersectSpans(sa, sb));
            break;
        case RegionOp::Subtract:
            r.Append(y0, y1, SubtractSpans(sa, sb));
            break;
        }
    }
    return r;
}

bool SpanRegion::Contains(int32_t x, int32_t y) const {
    for (const Band& band : bands_) {
        if (y < band.Y0 || y >= band.Y1) continue;
        for (const Span& s : band.Spans)
            if (x >= s.X0 && x < s.X1) return true;
    }
    return false;
}

int64_t SpanRegion::Area() const {
    int64_t area = 0;
    for (const Band& band : bands_)
        for (const Span& s : band.Spans) area += int64_t(s.X1 - s.X0) * (band.Y1 - band.Y0);
    return area;
}

Rect SpanRegion::Bounds() const {
    if (bands_.empty()) return {};
    // Top comes from the first band and Bottom from the last, since bands are sorted by y. Each
    // band's extent is its first and last span, since spans are sorted.
    Rect r{INT32_MAX, bands_.front().Y0, INT32_MIN, bands_.back().Y1};
    for (const Band& band : bands_) {
        r.Left = std::min(r.Left, band.Spans.front().X0);
        r.Right = std::max(r.Right, band.Spans.back().X1);
    }
    return r;
}

void RegionBuilder::AddRect(const Rect& r) {
    // The rectangle is clipped to the picture, and a rectangle left empty is not kept.
    Rect c{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, w_), std::min(r.Bottom, h_)};
    if (!c.IsEmpty()) rects_.push_back(c);
}

void RegionBuilder::AddRowSpan(int32_t y, double xa, double xb) {
    // Pixels whose centre x + 0.5 lies in [xa, xb).
    double a = std::ceil(xa - 0.5), b = std::ceil(xb - 0.5);
    // Columns are clamped to 0..w_. Rows are not checked here; both callers pass only rows
    // 0..h_-1.
    int32_t x0 = a < 0 ? 0 : a > w_ ? w_ : int32_t(a);
    int32_t x1 = b < 0 ? 0 : b > w_ ? w_ : int32_t(b);
    if (x0 >= x1) return;
    // The per-row table is allocated on the first curve span, so Build can tell from rows_.empty()
    // that no curves were added.
    if (rows_.empty()) rows_.resize(size_t(h_));
    rows_[size_t(y)].push_back({x0, x1});
}

void RegionBuilder::AddPolygon(const std::vector<Point>& pts) {
    if (pts.size() < 3 || w_ <= 0 || h_ <= 0) return;
    int32_t minY = pts[0].Y, maxY = pts[0].Y;
    for (const Point& p : pts) minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
    std::vector<Crossing> xs;
    std::vector<Stretch> stretches;
    for (int32_t y = std::max(minY, 0); y < std::min(maxY, h_); ++y) {
        stretches.clear();
        // Each row is sampled at its pixel centre y + 0.5 under the non-zero rule, unlike
        // Region::FromPolygon.
        PolygonRow(pts.data(), pts.size(), y + 0.5, FillRule::NonZero, xs, stretches);
        for (const Stretch& st : stretches) AddRowSpan(y, st.From, st.To);
    }
}

void RegionBuilder::AddRoundRect(const Rect& r, int32_t ew, int32_t eh) {
    if (r.IsEmpty()) return;
    double rx = std::min(std::abs(ew), r.Width()) / 2.0;
    double ry = std::min(std::abs(eh), r.Height()) / 2.0;
    // Rows are clipped to the picture; columns are clamped later by AddRowSpan.
    for (int32_t y = std::max(r.Top, 0); y < std::min(r.Bottom, h_); ++y) {
        const double dx = CornerHalfWidth(r.Top, r.Bottom, rx, ry, y + 0.5);
        // rx - dx is the cut at this row, so each edge moves inward by it from the rectangle's
        // side.
        AddRowSpan(y, r.Left + rx - dx, r.Right - rx + dx);
    }
}

SpanRegion RegionBuilder::Build() {
    // Rectangles: sweep down the distinct top and bottom edges; between two edges the set of
    // rectangles crossing the rows, and so the spans, stays the same.
    SpanRegion rects;
    if (!rects_.empty()) {
        std::vector<int32_t> ys;
        ys.reserve(rects_.size() * 2);
        for (const Rect& r : rects_) ys.insert(ys.end(), {r.Top, r.Bottom});
        std::sort(ys.begin(), ys.end());
        ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
        // Sorting by Top lets next add rectangles in the order the sweep reaches them.
        std::sort(rects_.begin(), rects_.end(), [](const Rect& a, const Rect& b) { return a.Top < b.Top; });
        std::vector<const Rect*> active;
        size_t next = 0;
        std::vector<Span> spans;
        for (size_t k = 0; k + 1 < ys.size(); ++k) {
            int32_t y0 = ys[k];
            // Rectangles ending at or above this edge leave the active set.
            std::erase_if(active, [y0](const Rect* r) { return r->Bottom <= y0; });
            while (next < rects_.size() && rects_[next].Top <= y0) active.push_back(&rects_[next++]);
            if (active.empty()) continue;
            spans.clear();
            for (const Rect* r : active) spans.push_back({r->Left, r->Right});
            Normalize(spans);
            // spans is scratch reused on every slab, so each band gets its own copy.
            rects.Append(y0, ys[k + 1], std::vector<Span>(spans));
        }
    }
    if (rows_.empty()) return rects;

    SpanRegion curves;
    for (int32_t y = 0; y < h_; ++y) {
        auto& row = rows_[size_t(y)];
        Normalize(row);
        // The row is moved out. rows_ is cleared afterwards, so the next Build sees no curves
        // unless more are added.
        curves.Append(y, y + 1, std::move(row));
    }
    rows_.clear();
    if (rects.Empty()) return curves;
    // Rectangles and curves are built separately and joined by one union.
    return SpanRegion::Combine(rects, curves, RegionOp::Union);
}

// Each non-horizontal edge whose half-open range [lo, hi) holds y adds a crossing at the
// interpolated x. Horizontal edges are skipped, since they never cross the line.
void PolygonRow(const Point* pts, size_t n, double y, FillRule rule, std::vector<Crossing>& xs,
                std::vector<Stretch>& out) {
    xs.clear();
    for (size_t i = 0; i < n; ++i) {
        const Point& p = pts[i];
        const Point& q = pts[(i + 1) % n];
        if (p.Y == q.Y) continue;
        double lo = std::min(p.Y, q.Y), hi = std::max(p.Y, q.Y);
        if (y < lo || y >= hi) continue;
        double x = p.X + (y - p.Y) * double(q.X - p.X) / double(q.Y - p.Y);
        xs.push_back({x, q.Y > p.Y ? 1 : -1});
    }
    std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.X < b.X; });
    if (rule == FillRule::EvenOdd) {
        // Even-odd pairs the sorted crossings; with an odd count, the last crossing has no partner
        // and adds nothing.
        for (size_t i = 0; i + 1 < xs.size(); i += 2) out.push_back({xs[i].X, xs[i + 1].X});
        return;
    }
    // Non-zero opens a stretch when the winding count leaves zero and closes it when the count
    // returns to zero, so nested or overlapping loops give one stretch.
    int winding = 0;
    double start = 0;
    for (const Crossing& c : xs) {
        int before = winding;
        winding += c.Dir;
        if (before == 0 && winding != 0) start = c.X;
        if (before != 0 && winding == 0) out.push_back({start, c.X});
    }
}

// dy is how far yc lies past the row of a corner ellipse's centre (top + ry or bottom - ry). On
// the straight part, dy <= 0 and the full rx is returned. For example, top = 0, rx = ry = 4, yc =
// 0.5 gives q = 0.875 and a half width of about 1.94.
double CornerHalfWidth(int32_t top, int32_t bottom, double rx, double ry, double yc) {
    double dy = 0;
    if (yc < top + ry)
        dy = top + ry - yc;
    else if (yc > bottom - ry)
        dy = yc - (bottom - ry);
    if (dy <= 0) return rx;
    const double q = dy / ry;
    return q >= 1.0 ? 0.0 : rx * std::sqrt(1.0 - q * q);
}

int32_t CornerInset(const Rect& box, double rx, double ry, int32_t y) {
    // The cut rx - halfwidth is rounded by pixel centres. In the example above, ceil(4 - 1.94 -
    // 0.5) = 2 pixels are lost at each end.
    if (rx < 1.0 || ry < 1.0) return 0;
    return int32_t(std::ceil(rx - CornerHalfWidth(box.Top, box.Bottom, rx, ry, y + 0.5) - 0.5));
}

} // namespace plat
