/*
 * Copies a clipped, shifted rectangle of pixels row by row, choosing memmove and a row order when
 * both views share pixels.
 */
#include "platform/raster/RowCopy.h"

#include <algorithm>
#include <cstring>

namespace plat {

void CopyShifted(const PixelView& dst, const Rect& to, const PixelView& src, int32_t dx, int32_t dy) {
    // x0 >= -dx keeps the source column x + dx at or above zero; x1 <= src.Width - dx keeps it
    // inside the source. For example, dx = -3 starts at column 3 at the earliest.
    const int32_t x0 = std::max({to.Left, 0, -dx}), x1 = std::min({to.Right, dst.Width, src.Width - dx});
    const int32_t y0 = std::max({to.Top, 0, -dy}), y1 = std::min({to.Bottom, dst.Height, src.Height - dy});
    if (x0 >= x1 || y0 >= y1 || dst.Bits == nullptr || src.Bits == nullptr) return;
    const int32_t dbpp = dst.BytesPerPixel, sbpp = src.BytesPerPixel;
    // Within one picture a row may overlap itself.
    const bool same = dst.Bits == src.Bits;
    auto row = [&](int32_t y) {
        uint8_t* d = dst.Row(y) + size_t(x0) * dbpp;
        const uint8_t* s = src.Row(y + dy) + size_t(x0 + dx) * sbpp;
        if (same)
            std::memmove(d, s, size_t(x1 - x0) * size_t(dbpp));
        else
            CopyRun(d, dbpp, s, sbpp, x1 - x0);
    };
    // When dy < 0, each row reads a row above it. Going top down would overwrite rows before they
    // are read, so the loop goes bottom up.
    if (dy < 0 && same)
        for (int32_t y = y1 - 1; y >= y0; --y) row(y);
    else
        for (int32_t y = y0; y < y1; ++y) row(y);
}

} // namespace plat
