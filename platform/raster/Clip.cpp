/*
 * Clips geometry in floating point against an axis-aligned box given by two corners. ClipPolygon
 * cuts a polygon against one box side per pass. ClipSegment shortens a segment in place and
 * reports whether any of it lies inside.
 */
#include "platform/raster/Clip.h"

#include <algorithm>
#include <utility>

namespace plat {

// Sutherland-Hodgman, one box side at a time.
std::vector<PointF> ClipPolygon(const std::vector<PointF>& in, double x0, double y0, double x1, double y1) {
    std::vector<PointF> cur = in, next;
    const auto pass = [&](auto inside, auto cross) {
        next.clear();
        for (size_t i = 0; i < cur.size(); ++i) {
            // Each edge wraps from the last vertex to the first, and an empty polygon runs no
            // iterations.
            const PointF a = cur[i], b = cur[(i + 1) % cur.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia) next.push_back(a);
            // A crossing is added only when the edge changes side, so atX never divides by zero:
            // an edge with equal X lies wholly on one side of a vertical line.
            if (ia != ib) next.push_back(cross(a, b));
        }
        std::swap(cur, next);
    };
    const auto atX = [](PointF a, PointF b, double x) {
        return PointF{x, a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X)};
    };
    const auto atY = [](PointF a, PointF b, double y) {
        return PointF{a.X + (b.X - a.X) * (y - a.Y) / (b.Y - a.Y), y};
    };
    pass([&](PointF p) { return p.X >= x0; }, [&](PointF a, PointF b) { return atX(a, b, x0); });
    pass([&](PointF p) { return p.X <= x1; }, [&](PointF a, PointF b) { return atX(a, b, x1); });
    pass([&](PointF p) { return p.Y >= y0; }, [&](PointF a, PointF b) { return atY(a, b, y0); });
    pass([&](PointF p) { return p.Y <= y1; }, [&](PointF a, PointF b) { return atY(a, b, y1); });
    // The result may have fewer than 3 vertices, or none, when the polygon lies outside the box.
    return cur;
}

// Liang-Barsky.
bool ClipSegment(PointF& a, PointF& b, double x0, double y0, double x1, double y1) {
    double t0 = 0, t1 = 1;
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.X - x0, x1 - a.X, a.Y - y0, y1 - a.Y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, so lying outside it means no part is inside.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // Entering sides raise t0 and leaving sides lower t1. For a(-5,0) to b(5,0) against x0 =
        // -1, t0 becomes 0.4, so a moves to (-1,0).
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // b is set first because both ends are computed from the original a.
    b = {a.X + t1 * dx, a.Y + t1 * dy};
    a = {a.X + t0 * dx, a.Y + t0 * dy};
    return true;
}

} // namespace plat
