#include "platform/raster/RowCopy.h"

#include <algorithm>

namespace plat {

void CopyShifted(const PixelView& dst, const Rect& to, const PixelView& src, int32_t dx, int32_t dy) {
    const int32_t x0 = std::max({to.Left, 0, -dx}), x1 = std::min({to.Right, dst.Width, src.Width - dx});
    const int32_t y0 = std::max({to.Top, 0, -dy}), y1 = std::min({to.Bottom, dst.Height, src.Height - dy});
    if (x0 >= x1 || y0 >= y1 || dst.Bits == nullptr || src.Bits == nullptr) return;
    const int32_t dbpp = dst.BytesPerPixel, sbpp = src.BytesPerPixel;
    auto row = [&](int32_t y) {
        CopyRun(dst.Row(y) + size_t(x0) * dbpp, dbpp, src.Row(y + dy) + size_t(x0 + dx) * sbpp, sbpp,
                x1 - x0);
    };
    if (dy < 0 && dst.Bits == src.Bits)
        for (int32_t y = y1 - 1; y >= y0; --y) row(y);
    else
        for (int32_t y = y0; y < y1; ++y) row(y);
}

} // namespace plat
