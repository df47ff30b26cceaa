#pragma once
// What a metafile's records set and later drawing reads: transforms, objects, the saved state.
#include "engine/decoders/EmfRecords.h"

#include "platform/raster/Region.h"

#include <optional>
#include <variant>
#include <vector>

namespace somnex::emf {

struct PointD {
    double x = 0, y = 0;
};

// World transform, applied to row vectors: (x, y, 1) x M.
struct XForm {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    PointD Apply(PointD p) const { return {p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy}; }
    // This transform applied first, then `o`.
    XForm Then(const XForm& o) const {
        return {m11 * o.m11 + m12 * o.m21, m11 * o.m12 + m12 * o.m22,      m21 * o.m11 + m22 * o.m21,
                m21 * o.m12 + m22 * o.m22, dx * o.m11 + dy * o.m21 + o.dx, dx * o.m12 + dy * o.m22 + o.dy};
    }
};

struct PenObject {
    plat::Color color = plat::ColorBlack;
    double width = 0; // logical units; 0 is one pixel whatever the mapping
    bool null = false;
};

struct BrushObject {
    plat::Color color = plat::ColorWhite;
    bool null = false;
};

using Object = std::variant<std::monostate, PenObject, BrushObject>;

struct DcState {
    int mapMode = MmText;
    PointD windowOrg, viewportOrg;
    PointD windowExt{1, 1}, viewportExt{1, 1};
    XForm world;
    PenObject pen;
    BrushObject brush;
    bool transparentBk = false;
    plat::FillRule fillRule = plat::FillRule::EvenOdd;
    PointD position; // logical
    std::optional<plat::Region> clip;
};

struct Figure {
    std::vector<PointD> points; // device
    bool closed = false;
};

} // namespace somnex::emf
