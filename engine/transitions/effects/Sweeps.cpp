/*
 * Builds the clip regions of two rotating transition families from the picture size and the
 * progress values in the Extents: a pie slice swept around the centre, and a rectangle or
 * eight-point star turned about the centre. Both compute polygon corners in doubles, round them
 * with Round and give one polygon to a RegionBuilder the picture's size, whose Build is the
 * result.
 */
#include "engine/transitions/effects/Families.h"

#include <cmath>
#include <numbers>

namespace somnex {

namespace {

// Round half to even, the rounding of the formulas.
int32_t Round(double v) {
    return int32_t(std::nearbyint(v));
}

} // namespace

SpanRegion SweepRegion(int32_t n, const Extents& e) {
    const int32_t cx = e.W / 2, cy = e.H / 2;
    // The radius is the half-diagonal rounded up, so the slice reaches every corner: 640x480 gives
    // cx 320, cy 240 and r = sqrt(320² + 240²) = 400.
    const double r = std::ceil(std::sqrt(double(cx) * cx + double(cy) * cy));
    // A step of pi/50 is 3.6 degrees; n == 143 steps the angle up and any other n steps it down,
    // so the two sweep in opposite directions.
    const double delta = (n == 143 ? 1 : -1) * std::numbers::pi / 50;
    std::vector<plat::Point> pie{{cx, cy}};
    for (int32_t k = 1; k <= e.P; ++k) {
        // k = 1 is the point (cx, cy - r); P = 50 spans a half turn and P = 100 the whole circle.
        const double phi = -std::numbers::pi / 2 + (k - 1) * delta;
        pie.push_back({cx + Round(r * std::cos(phi)), cy + Round(r * std::sin(phi))});
    }
    RegionBuilder b(e.W, e.H);
    b.AddPolygon(pie);
    return b.Build();
}

SpanRegion RotatingShapeRegion(int32_t n, const Extents& e) {
    const int32_t cx = e.W / 2, cy = e.H / 2, X = e.X, Y = e.Y, X2 = X / 2, Y2 = Y / 2;
    std::vector<plat::Point> shape;
    if (n == 149)
        shape = {{cx - X2, cy - Y2}, {cx + X2, cy - Y2}, {cx + X2, cy + Y2}, {cx - X2, cy + Y2}};
    else
        shape = {{cx - 2 * X, cy}, {cx - X2, cy - Y2}, {cx, cy - 2 * Y}, {cx + X2, cy - Y2},
                 {cx + 2 * X, cy}, {cx + X2, cy + Y2}, {cx, cy + 2 * Y}, {cx - X2, cy + Y2}};
    // The turn is P steps of pi/50, so P = 25 is a quarter turn and P = 100 a full one.
    const double t = e.P * std::numbers::pi / 50, c = std::cos(t), s = std::sin(t);
    for (plat::Point& p : shape) {
        const double dx = p.X - cx, dy = p.Y - cy;
        p = {cx + Round(dx * c - dy * s), cy + Round(dx * s + dy * c)};
    }
    RegionBuilder b(e.W, e.H);
    b.AddPolygon(shape);
    return b.Build();
}

} // namespace somnex
