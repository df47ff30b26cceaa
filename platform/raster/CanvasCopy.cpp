/*
 * Implements the bitmap copies CopyRect, StretchDraw and Draw, each of which becomes a CopyJob
 * passed to Copy. Copy takes a snapshot when source and destination are the same bitmap.
 * StretchInto then maps each visible destination pixel to a source pixel by nearest neighbour,
 * working through the clip region's rectangles. The column mapping is computed once per call. A
 * row reuses the row above when both come from the same source row, and a transparent job skips
 * pixels matching the key colour.
 */
#include "platform/raster/Canvas.h"

#include "platform/raster/RowCopy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plat {

namespace {

struct CopyJob {
    Rect to;
    Rect from;
    // Set only by StretchDraw; the key is then compared against the source's B,G,R bytes.
    bool transparent = false;
    Color key = 0;
};

// Maps destination offset i (0 .. n-1 from the anchor edge) to a source coordinate: the source
// pixel under the destination pixel's centre.
inline int SourceAt(int64_t i, int64_t n, int first, int64_t span) {
    // Four destination pixels over a 2-pixel span starting at 0 give i = 0..3 as 2/8, 6/8, 10/8
    // and 14/8, which is source 0, 0, 1, 1. The arithmetic is 64-bit so large spans do not
    // overflow.
    return first + int(((2 * i + 1) * span) / (2 * n));
}

void StretchInto(Bitmap& dst, const CopyJob& job, const Bitmap& src, const std::optional<Region>& clip) {
    const Rect& to = job.to;
    const Rect& from = job.from;
    const int64_t sw = from.Width(), sh = from.Height();
    const int64_t dw = to.Width(), dh = to.Height();
    if (sw <= 0 || sh <= 0 || dw == 0 || dh == 0 || dst.Empty() || src.Empty()) return;
    const bool mirrorX = dw < 0, mirrorY = dh < 0;
    // A mirrored width is negative. to.Left 10 and to.Right 6 give nx 4 and box columns 7..10,
    // with i = 0 at column 10.
    const int64_t nx = mirrorX ? -dw : dw, ny = mirrorY ? -dh : dh;
    // The destination pixels covered, whichever way round the rectangle is given.
    const Rect box{mirrorX ? to.Right + 1 : to.Left, mirrorY ? to.Bottom + 1 : to.Top,
                   mirrorX ? to.Left + 1 : to.Right, mirrorY ? to.Top + 1 : to.Bottom};
    const Rect vis = box.Intersect(dst.ClipRect());
    if (vis.IsEmpty()) return;

    const int sbpp = src.BytesPerPixel(), dbpp = dst.BytesPerPixel();
    // Source byte offset per visible destination column, -1 where the source has no pixel.
    std::vector<int> xmap(size_t(vis.Width()));
    // Same width, no mirroring and the same pixel size make the mapping i to from.Left + i, which
    // allows a plain row copy. Any column falling outside the source cancels this below.
    bool identityX = !mirrorX && nx == sw && sbpp == dbpp;
    for (int x = vis.Left; x < vis.Right; ++x) {
        const int64_t i = mirrorX ? to.Left - x : x - to.Left;
        const int sx = SourceAt(i, nx, from.Left, sw);
        // Stored as byte offsets so the inner loop indexes the source row directly.
        xmap[size_t(x - vis.Left)] = (sx < 0 || sx >= src.Width()) ? -1 : sx * sbpp;
        if (sx < 0 || sx >= src.Width()) identityX = false;
    }
    const uint8_t kb = BlueOf(job.key), kg = GreenOf(job.key), kr = RedOf(job.key);

    std::vector<Rect> parts;
    if (clip)
        parts = clip->Intersected(Region::FromRect(vis)).Rects();
    else
        parts.push_back(vis);

    for (const Rect& part : parts) {
        int prevSy = -1;
        for (int y = part.Top; y < part.Bottom; ++y) {
            const int64_t j = mirrorY ? to.Top - y : y - to.Top;
            const int sy = SourceAt(j, ny, from.Top, sh);
            if (sy < 0 || sy >= src.Height()) continue;
            uint8_t* d = dst.ScanLine(y);
            const size_t off = size_t(part.Left - vis.Left);
            // When the source row matches the one just written, the row above is copied instead of
            // being mapped again.
            if (!job.transparent && sy == prevSy) {
                std::memcpy(d + part.Left * dbpp, dst.ScanLine(y - 1) + part.Left * dbpp,
                            size_t(part.Width()) * size_t(dbpp));
                continue;
            }
            prevSy = sy;
            const uint8_t* s = src.ScanLine(sy);
            if (identityX && !job.transparent) {
                // off is the part's offset into xmap, so xmap[off] is the source byte offset of
                // the part's first column.
                CopyRun(d + part.Left * dbpp, dbpp, s + xmap[off], sbpp, part.Width());
                continue;
            }
            const int* xm = xmap.data() + off;
            uint8_t* dp = d + part.Left * dbpp;
            for (int k = 0; k < part.Width(); ++k, dp += dbpp) {
                if (xm[k] < 0) continue;
                const uint8_t* sp = s + xm[k];
                // Only the three colour bytes are compared and written, so a 32 bpp destination
                // keeps its fourth byte.
                if (job.transparent && sp[0] == kb && sp[1] == kg && sp[2] == kr) continue;
                dp[0] = sp[0];
                dp[1] = sp[1];
                dp[2] = sp[2];
            }
            // A skipped row breaks the row-repeat shortcut for the next one.
            if (job.transparent) prevSy = -1;
        }
    }
}

void Copy(Bitmap& dst, CopyJob job, const Bitmap& src, const std::optional<Region>& clip) {
    // Separate bitmaps need no snapshot.
    if (&dst != &src) {
        StretchInto(dst, job, src, clip);
        return;
    }
    // A self copy reads a snapshot of just the source part.
    const Rect part = job.from.Intersect(src.ClipRect());
    if (part.IsEmpty()) return;
    // Only the part of `from` inside the bitmap is copied. For from (-2,0,5,5), the snapshot is
    // (0,0,5,5), and offsetting `from` to (-2,0,3,5) keeps its two outside columns mapping to no
    // source pixel.
    Bitmap snap(part.Width(), part.Height(), src.Format());
    CopyShifted(ViewOf(snap), snap.ClipRect(), ViewOf(src), part.Left, part.Top);
    job.from = job.from.Offset(-part.Left, -part.Top);
    StretchInto(dst, job, snap, clip);
}

} // namespace

void Canvas::CopyRect(const Rect& to, const Bitmap& src, const Rect& from) {
    Copy(bmp_, CopyJob{to, from, false, 0}, src, clip_);
}

void Canvas::StretchDraw(const Rect& to, const Bitmap& src) {
    // In Auto mode, the key is read from the source's bottom-left pixel at this call.
    Copy(bmp_, CopyJob{to, src.ClipRect(), src.Transparent(), src.TransparentColor()}, src, clip_);
}

void Canvas::Draw(int x, int y, const Bitmap& src) {
    // A same-size destination makes every mapping one to one.
    StretchDraw({x, y, x + src.Width(), y + src.Height()}, src);
}

} // namespace plat
