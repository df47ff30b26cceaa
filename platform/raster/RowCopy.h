#pragma once
// Rectangles of pixels moved row by row between views of 3 or 4 bytes a pixel: the one place that
// translates a rectangle, clips it to both pictures and loops over the rows.
#include "platform/raster/Geometry.h"
#include "platform/raster/PixelView.h"

#include <cstdint>
#include <cstring>

namespace plat {

// `n` pixels from `s` to `d`, which do not overlap. Between formats the colour bytes come across
// and a fourth byte the source lacks is set opaque.
inline void CopyRun(uint8_t* d, int32_t dbpp, const uint8_t* s, int32_t sbpp, int32_t n) {
    if (dbpp == sbpp) {
        std::memcpy(d, s, size_t(n) * size_t(dbpp));
        return;
    }
    for (; n > 0; --n, d += dbpp, s += sbpp) {
        d[0] = s[0], d[1] = s[1], d[2] = s[2];
        if (dbpp == 4) d[3] = 0xFF;
    }
}

// Source pixel (x + dx, y + dy) onto destination pixel (x, y) for every (x, y) of `to` that lies
// inside both pictures. The views may share pixels: rows then go in the order that reads each
// one before it is overwritten, so the result is that of a copy from a snapshot.
void CopyShifted(const PixelView& dst, const Rect& to, const PixelView& src, int32_t dx, int32_t dy);

} // namespace plat
