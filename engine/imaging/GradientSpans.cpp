/*
 * Collects rectangles, ellipses and 3- or 4-point polygons, each with the colour current when it
 * was added, and paints them into a bitmap row by row, later shapes over earlier ones. The adding
 * methods normalise each shape and record its top and bottom rows. Render walks the shapes from
 * last to first on each row, fills only pixels no later shape covered, and keeps the covered spans
 * sorted and merged.
 */
#include "engine/imaging/GradientSpans.h"

#include "platform/raster/SpanRegion.h"

#include <algorithm>
#include <cmath>

namespace somnex {

void GradientSpanPainter::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const int32_t l = std::min(left, right), r = std::max(left, right);
    const int32_t t = std::min(top, bottom), b = std::max(top, bottom);
    // Zero-width or zero-height shapes are dropped. Bounds are half-open: the right column and
    // bottom row are left out.
    if (l == r || t == b) return;
    shapes_.push_back({Kind::Rect, color_, 2, {{l, t}, {r, b}}, t, b});
}

void GradientSpanPainter::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const int32_t l = std::min(left, right), r = std::max(left, right);
    const int32_t t = std::min(top, bottom), b = std::max(top, bottom);
    if (l == r || t == b) return;
    shapes_.push_back({Kind::Ellipse, color_, 2, {{l, t}, {r, b}}, t, b});
}

void GradientSpanPainter::Polygon(const GradientPoint* points, int32_t count) {
    // The point array holds four, so any count other than 3 or 4 adds nothing.
    if (count < 3 || count > 4) return;
    Shape s{Kind::Polygon, color_, count, {}, points[0].Y, points[0].Y};
    for (int32_t i = 0; i < count; ++i) {
        s.p[i] = points[i];
        s.top = std::min(s.top, points[i].Y);
        s.bottom = std::max(s.bottom, points[i].Y);
    }
    shapes_.push_back(s);
}

void GradientSpanPainter::RowSpans(const Shape& s, int32_t y, std::vector<Span>& out, Scratch& scratch) {
    switch (s.kind) {
    case Kind::Rect:
        out.push_back({s.p[0].X, s.p[1].X});
        return;
    case Kind::Ellipse: {
        // The inscribed ellipse row by row, as the canvas cuts it.
        const plat::Rect box{s.p[0].X, s.p[0].Y, s.p[1].X, s.p[1].Y};
        const int32_t inset = plat::CornerInset(box, box.Width() / 2.0, box.Height() / 2.0, y);
        out.push_back({box.Left + inset, box.Right - inset});
        return;
    }
    case Kind::Polygon: {
        // Even-odd crossings sampled at each pixel's top-left corner, as the canvas's polygon
        // regions are.
        plat::Point corners[4];
        for (int32_t i = 0; i < s.count; ++i) corners[i] = {s.p[i].X, s.p[i].Y};
        scratch.stretches.clear();
        plat::PolygonRow(corners, size_t(s.count), y, plat::FillRule::EvenOdd, scratch.crossings,
                         scratch.stretches);
        for (const plat::Stretch& st : scratch.stretches)
            out.push_back({int32_t(std::ceil(st.From)), int32_t(std::ceil(st.To))});
        return;
    }
    }
}

void GradientSpanPainter::Render(plat::Bitmap& target) const {
    const int32_t w = target.Width(), h = target.Height();
    const int bpp = target.BytesPerPixel();
    std::vector<Span> covered, spans, merged;
    Scratch scratch;
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = target.ScanLine(y);
        covered.clear();
        // The last shape paints first and each earlier one only fills what is still uncovered, so
        // no pixel is written twice on a row.
        for (auto s = shapes_.rbegin(); s != shapes_.rend(); ++s) {
            if (y < s->top || y >= s->bottom) continue;
            spans.clear();
            RowSpans(*s, y, spans, scratch);
            // The colour is read as 0xRRGGBB and stored B, G, R; a 32 bpp target also gets an
            // opaque fourth byte.
            const uint8_t bgr[3] = {uint8_t(s->color >> 16), uint8_t(s->color >> 8), uint8_t(s->color)};
            for (Span span : spans) {
                span.from = std::max(span.from, 0);
                span.to = std::min(span.to, w);
                if (span.from >= span.to) continue;
                // Fill the gaps the later shapes left, then add the span to the covered set.
                int32_t x = span.from;
                auto fill = [&](int32_t from, int32_t to) {
                    for (uint8_t* p = row + from * bpp; from < to; ++from, p += bpp) {
                        p[0] = bgr[0], p[1] = bgr[1], p[2] = bgr[2];
                        if (bpp == 4) p[3] = 0xFF;
                    }
                };
                for (const Span& c : covered) {
                    if (c.to <= x) continue;
                    if (c.from >= span.to) break;
                    // With covered [2,4) and [6,8) and a span [0,10), this fills [0,2) and [4,6),
                    // and the line after the loop fills [8,10).
                    if (c.from > x) fill(x, c.from);
                    x = std::max(x, c.to);
                }
                if (x < span.to) fill(x, span.to);
                merged.clear();
                bool placed = false;
                // Covered stays sorted and disjoint. Spans ending before the new one are kept,
                // spans starting after it follow it, and any that touch or overlap it are absorbed
                // into it.
                for (const Span& c : covered) {
                    if (c.to < span.from) {
                        merged.push_back(c);
                    } else if (c.from > span.to) {
                        if (!placed) merged.push_back(span), placed = true;
                        merged.push_back(c);
                    } else {
                        span.from = std::min(span.from, c.from);
                        span.to = std::max(span.to, c.to);
                    }
                }
                if (!placed) merged.push_back(span);
                covered.swap(merged);
            }
            // Once a single span covers the whole row, no earlier shape can show on it.
            if (covered.size() == 1 && covered[0].from == 0 && covered[0].to == w) break;
        }
    }
}

} // namespace somnex
