// Enhanced metafiles (.emf): the records of clip art played onto a white bitmap.
#include "engine/decoders/EmfDecoder.h"

#include "engine/decoders/ByteReader.h"
#include "engine/decoders/Decoders.h"
#include "engine/decoders/EmfDib.h"
#include "engine/decoders/EmfRecords.h"
#include "engine/decoders/EmfState.h"

#include "platform/raster/Canvas.h"
#include "platform/raster/Clip.h"
#include "platform/raster/Region.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <variant>
#include <vector>

namespace somnex {

namespace {

using namespace emf;

// Converts to the canvas's point type, which polygon clipping and line drawing take.
plat::PointF ToF(PointD p) {
    return {p.x, p.y};
}

// Plays records one at a time onto a bitmap. It keeps the device-context state (mapping, world
// transform, pen, brush, clip, position), a stack of saved states, a table of created objects
// indexed by record handles, any path being recorded, and a running work count that fails the
// decode once it passes EmfWorkBudget.
class Player {
public:
    // objects is the header's handle count and sizes the object table. origin is the picture's
    // top-left in device pixels and is subtracted from every device point, so that it lands at
    // bitmap pixel 0,0.
    Player(plat::Bitmap& bmp, int objects, PointD origin, PointD pixelsPerMm, const std::string& what)
        : bmp_(bmp), canvas_(bmp), objects_(size_t(objects)), origin_(origin), pixelsPerMm_(pixelsPerMm),
          what_(what) {}

    // One record, header included; returns false at the end-of-file record.
    bool Play(const uint8_t* record, size_t size) {
        // The reader starts after the 8-byte type and size; DecodeEmf has already checked that
        // size is at least 8.
        ByteReader in(record + 8, size - 8, what_);
        // The type is assembled little-endian from the record's first four bytes.
        const uint32_t type = uint32_t(record[0] | record[1] << 8 | record[2] << 16) | uint32_t(record[3])
                                                                                           << 24;
        // Kept for Blit, whose bitmap offsets count from the start of the record.
        record_ = record;
        recordSize_ = size;
        // Every record costs a flat 64 units, so even a file of many empty records reaches the
        // work budget.
        Charge(64);
        switch (type) {
        case EmrEof:
            return false;
        case EmrSetWindowExtEx:
        case EmrSetViewportExtEx: {
            const PointD ext{double(I32(in)), double(I32(in))};
            if (ext.x == 0 || ext.y == 0) break; // refused by the platform too
            // Extents change only in the isotropic and anisotropic modes; in the other modes
            // SetMapMode holds them at 1,1.
            if (s_.mapMode != MmIsotropic && s_.mapMode != MmAnisotropic) break;
            (type == EmrSetWindowExtEx ? s_.windowExt : s_.viewportExt) = ext;
            break;
        }
        case EmrSetWindowOrgEx:
            s_.windowOrg = {double(I32(in)), double(I32(in))};
            break;
        case EmrSetViewportOrgEx:
            s_.viewportOrg = {double(I32(in)), double(I32(in))};
            break;
        case EmrScaleViewportExtEx:
        case EmrScaleWindowExtEx: {
            const double xNum = I32(in), xDen = I32(in), yNum = I32(in), yDen = I32(in);
            PointD& ext = type == EmrScaleWindowExtEx ? s_.windowExt : s_.viewportExt;
            if (xNum == 0 || xDen == 0 || yNum == 0 || yDen == 0) break;
            if (s_.mapMode != MmIsotropic && s_.mapMode != MmAnisotropic) break;
            // A window extent of 100 scaled by 3/2 becomes 150; the result goes through Finite
            // before it is kept.
            ext = {Finite(ext.x * xNum / xDen), Finite(ext.y * yNum / yDen)};
            break;
        }
        case EmrSetMapMode:
            SetMapMode(int(in.U32LE()));
            break;
        case EmrSetBkMode:
            s_.transparentBk = in.U32LE() == Transparent;
            break;
        case EmrSetPolyFillMode:
            s_.fillRule = in.U32LE() == Winding ? plat::FillRule::NonZero : plat::FillRule::EvenOdd;
            break;
        case EmrSaveDc:
            // Saves past MaxEmfSavedStates are dropped, which bounds memory; a later restore then
            // finds fewer states.
            if (saved_.size() < size_t(MaxEmfSavedStates)) saved_.push_back(s_);
            break;
        case EmrRestoreDc: {
            // Negative: that many states back; positive: that saved state counted from the first.
            const int32_t n = I32(in);
            // With three states saved, -1 gives keep 2, restoring and popping the last save, and 1
            // gives keep 0, restoring the first and emptying the stack. 0 and out-of-range values
            // change nothing.
            const int64_t keep = n < 0 ? int64_t(saved_.size()) + n : int64_t(n) - 1;
            if (keep < 0 || keep >= int64_t(saved_.size())) break;
            s_ = saved_[size_t(keep)];
            saved_.resize(size_t(keep));
            break;
        }
        case EmrSetWorldTransform:
            // A matrix with a non-finite or too-large element is ignored, leaving the world
            // transform as it was.
            if (auto x = ReadXForm(in)) s_.world = *x;
            break;
        case EmrModifyWorldTransform: {
            const std::optional<XForm> x = ReadXForm(in);
            // Mode 1 resets to identity even when the matrix could not be read. Mode 2 puts x
            // first in the Then chain, mode 3 puts it last, and mode 4 replaces the transform; any
            // other mode changes nothing.
            const uint32_t mode = in.U32LE();
            if (mode == 1)
                s_.world = XForm{};
            else if (!x)
                break;
            else if (mode == 2)
                s_.world = x->Then(s_.world);
            else if (mode == 3)
                s_.world = s_.world.Then(*x);
            else if (mode == 4)
                s_.world = *x;
            break;
        }
        case EmrCreatePen: {
            const uint32_t index = in.U32LE();
            PenObject pen;
            const uint32_t style = in.U32LE();
            // Only the x of the pen's width point counts, with its sign dropped; the 4 bytes of y
            // are skipped.
            pen.width = std::abs(double(I32(in)));
            in.Skip(4);
            pen.color = ColorRef(in.U32LE());
            // The low four style bits hold the line style. Only the null style is kept, since
            // every line is drawn solid.
            pen.null = (style & 0xF) == PsNull;
            Store(index, pen);
            break;
        }
        case EmrExtCreatePen: {
            const uint32_t index = in.U32LE();
            in.Skip(16); // the pattern bitmap's place
            PenObject pen;
            const uint32_t style = in.U32LE();
            const uint32_t width = in.U32LE();
            const uint32_t brushStyle = in.U32LE();
            pen.color = ColorRef(in.U32LE());
            // A pen without the geometric bit gets width 0, which PenWidth draws as one pixel
            // whatever the scale.
            pen.width = (style & PsGeometric) ? double(width) : 0;
            // A pen whose brush style is null also draws nothing.
            pen.null = (style & 0xF) == PsNull || brushStyle == BsNull;
            Store(index, pen);
            break;
        }
        case EmrCreateBrushIndirect: {
            const uint32_t index = in.U32LE();
            BrushObject brush;
            const uint32_t style = in.U32LE();
            brush.color = ColorRef(in.U32LE());
            // Only the null style is told apart; a hatched or patterned brush fills solid in its
            // colour.
            brush.null = style == BsNull;
            Store(index, brush);
            break;
        }
        case EmrSelectObject:
            Select(in.U32LE());
            break;
        case EmrDeleteObject: {
            const uint32_t index = in.U32LE();
            // Deleting empties the slot. A pen or brush already selected stays in the state,
            // because selecting copied it.
            if (index < objects_.size()) objects_[index] = std::monostate{};
            break;
        }
        case EmrMoveToEx: {
            s_.position = ReadPoint(in, false);
            // In a path, a move starts a new one-point figure at the device position.
            if (inPath_) path_.push_back({{Device(s_.position)}, false});
            break;
        }
        case EmrLineTo: {
            const PointD to = ReadPoint(in, false);
            // LineTo continues the open path figure, or else draws one segment from the current
            // position, which then moves to the end.
            AddLine({s_.position, to}, true);
            s_.position = to;
            break;
        }
        case EmrSetPixelV: {
            const PointD at = Device(ReadPoint(in, false));
            const plat::Color c = ColorRef(in.U32LE());
            Prepare();
            // floor, then Round, picks the pixel the point falls in, also for negative
            // coordinates.
            canvas_.SetPixel(Round(std::floor(at.x)), Round(std::floor(at.y)), c);
            break;
        }
        case EmrRectangle:
        case EmrEllipse:
        case EmrRoundRect: {
            const int32_t l = I32(in), t = I32(in), r = I32(in), b = I32(in);
            PointD corner;
            if (type == EmrRoundRect) corner = {double(I32(in)), double(I32(in))};
            // RoundRect records carry an extra corner size; the other two shapes leave it at zero.
            Shape(type, l, t, r, b, corner);
            break;
        }
        case EmrPolygon:
        case EmrPolyline:
        case EmrPolyBezier:
        case EmrPolylineTo:
        case EmrPolyBezierTo:
        case EmrPolygon16:
        case EmrPolyline16:
        case EmrPolyBezier16:
        case EmrPolylineTo16:
        case EmrPolyBezierTo16:
            Poly(type, in);
            break;
        case EmrPolyPolygon:
        case EmrPolyPolyline:
        case EmrPolyPolygon16:
        case EmrPolyPolyline16:
            PolyPoly(type, in);
            break;
        // Beginning a path drops any earlier path that was never filled or stroked.
        case EmrBeginPath:
            inPath_ = true;
            path_.clear();
            break;
        case EmrEndPath:
            inPath_ = false;
            break;
        case EmrCloseFigure:
            if (inPath_ && !path_.empty()) {
                path_.back().closed = true;
                // The next line starts where the figure did.
                s_.position = Logical(path_.back().points.front());
            }
            break;
        case EmrAbortPath:
        case EmrSelectClipPath:
            // Selecting the path as clip only ends and drops the path, as aborting does; the clip
            // stays as it was.
            inPath_ = false;
            path_.clear();
            break;
        case EmrFillPath:
        case EmrStrokePath:
        case EmrStrokeAndFillPath:
            // Filling or stroking while the path is still being recorded is ignored, and the path
            // is kept.
            if (inPath_) break;
            // The fill comes first so that the outline is drawn over it.
            if (type != EmrStrokePath) Fill(path_);
            if (type != EmrFillPath) Stroke(path_);
            path_.clear();
            break;
        case EmrIntersectClipRect:
        case EmrExcludeClipRect: {
            const int32_t l = I32(in), t = I32(in), r = I32(in), b = I32(in);
            const plat::Region box = plat::Region::FromRect(DeviceRect(l, t, r, b));
            // Without a clip, the whole bitmap is the region that the rectangle is applied to.
            plat::Region clip = s_.clip ? *s_.clip : plat::Region::FromRect(bmp_.ClipRect());
            if (type == EmrIntersectClipRect)
                clip.Intersect(box);
            else
                clip.Subtract(box);
            SetClip(std::move(clip));
            break;
        }
        case EmrExtSelectClipRgn:
            ClipRegion(in);
            break;
        case EmrBitBlt:
        case EmrStretchBlt:
        case EmrStretchDiBits:
            Blit(type, in);
            break;
        default:
            // Unlisted records, including text, change neither the state nor the bitmap.
            break; // not drawn
        }
        return true;
    }

private:
    // work_ adds up over the whole file, so the budget bounds all the drawing together, not each
    // record.
    void Charge(int64_t units) {
        work_ += units;
        if (work_ > EmfWorkBudget) FailDecode(what_, "too much drawing work");
    }

    // Page space (after the world transform) to device pixels.
    PointD PageScale() const {
        const double x = pixelsPerMm_.x, y = pixelsPerMm_.y;
        switch (s_.mapMode) {
        case MmLoMetric:
            // The metric and English modes have y growing upward, hence the negative y. For
            // example, LoMetric units of 0.1 mm at 3.78 pixels per mm give 0.378 pixels each.
            return {x / 10, -y / 10};
        case MmHiMetric:
            return {x / 100, -y / 100};
        case MmLoEnglish:
            // LoEnglish units are 0.01 inch, which is 0.254 mm; HiEnglish units are 0.001 inch;
            // twips are 1/1440 inch.
            return {x * 0.254, -y * 0.254};
        case MmHiEnglish:
            return {x * 0.0254, -y * 0.0254};
        case MmTwips:
            return {x * 25.4 / 1440, -y * 25.4 / 1440};
        case MmIsotropic:
        case MmAnisotropic: {
            // A viewport extent of 200 over a window extent of 100 gives 2 device pixels per page
            // unit.
            double sx = s_.viewportExt.x / s_.windowExt.x, sy = s_.viewportExt.y / s_.windowExt.y;
            if (s_.mapMode == MmIsotropic) {
                // Isotropic uses the smaller magnitude on both axes but keeps each axis's own
                // sign, so 2 and -3 become 2 and -2.
                const double m = std::min(std::abs(sx), std::abs(sy));
                sx = std::copysign(m, sx), sy = std::copysign(m, sy);
            }
            return {sx, sy};
        }
        default:
            // MmText and any mode not listed map one unit to one pixel.
            return {1, 1};
        }
    }

    // Logical to device: the world transform, then the window origin removed, the page scale
    // applied and the viewport origin added, and finally the picture origin subtracted.
    PointD Device(PointD logical) const {
        const PointD page = s_.world.Apply(logical);
        const PointD scale = PageScale();
        return {Finite((page.x - s_.windowOrg.x) * scale.x + s_.viewportOrg.x - origin_.x),
                Finite((page.y - s_.windowOrg.y) * scale.y + s_.viewportOrg.y - origin_.y)};
    }

    // Only for the current position after a closed figure; a singular transform gives the origin.
    PointD Logical(PointD device) const {
        const PointD scale = PageScale();
        // Undoes the origins and the page scale, then solves the 2x2 world matrix by its inverse,
        // using the determinant.
        const PointD page{(device.x + origin_.x - s_.viewportOrg.x) / scale.x + s_.windowOrg.x,
                          (device.y + origin_.y - s_.viewportOrg.y) / scale.y + s_.windowOrg.y};
        const XForm& w = s_.world;
        const double det = w.m11 * w.m22 - w.m12 * w.m21;
        if (det == 0) return {};
        const double x = page.x - w.dx, y = page.y - w.dy;
        return {Finite((x * w.m22 - y * w.m21) / det), Finite((y * w.m11 - x * w.m12) / det)};
    }

    // Corners may come in either order, and the y-flipped modes swap them, so min and max build a
    // normalized rectangle.
    plat::Rect DeviceRect(double l, double t, double r, double b) const {
        const PointD a = Device({l, t}), c = Device({r, b});
        return {Round(std::min(a.x, c.x)), Round(std::min(a.y, c.y)), Round(std::max(a.x, c.x)),
                Round(std::max(a.y, c.y))};
    }

    // Width 0 means one pixel. Otherwise the logical width is multiplied by the square root of the
    // page area factor times the world determinant. For example, width 10 with a page scale of 2
    // by 2 and an identity world gives 10 × sqrt(4) = 20 pixels.
    int PenWidth() const {
        if (s_.pen.width == 0) return 1;
        const PointD scale = PageScale();
        const XForm& w = s_.world;
        const double factor =
            std::sqrt(std::abs(scale.x * scale.y) * std::abs(w.m11 * w.m22 - w.m12 * w.m21));
        // Capped at twice the longer bitmap side plus 2, so a huge width costs no more than one
        // that covers the picture.
        const double limit = 2.0 * std::max(bmp_.Width(), bmp_.Height()) + 2;
        return std::max(1, Round(std::min(s_.pen.width * factor, limit)));
    }

    bool Stroking() const { return !s_.pen.null; }
    bool Filling() const { return !s_.brush.null; }

    // All six elements must be finite and within Far; otherwise the caller gets no transform.
    std::optional<XForm> ReadXForm(ByteReader& in) {
        XForm x{F32(in), F32(in), F32(in), F32(in), F32(in), F32(in)};
        for (double v : {x.m11, x.m12, x.m21, x.m22, x.dx, x.dy})
            if (!std::isfinite(v) || std::abs(v) > Far) return std::nullopt;
        return x;
    }

    PointD ReadPoint(ByteReader& in, bool small) {
        if (small) return {double(I16(in)), double(I16(in))};
        return {double(I32(in)), double(I32(in))};
    }

    void SetMapMode(int mode) {
        // Modes outside MmText..MmAnisotropic are ignored and the mode stays as it was.
        if (mode < MmText || mode > MmAnisotropic) return;
        s_.mapMode = mode;
        // The fixed modes reset both extents to 1,1.
        if (mode != MmIsotropic && mode != MmAnisotropic) s_.windowExt = s_.viewportExt = {1, 1};
    }

    // Creating into index 0 or past the handle count is ignored, so the table never grows. A live
    // object in the slot is replaced.
    void Store(uint32_t index, Object object) {
        // Slot 0 is the metafile itself.
        if (index == 0 || index >= objects_.size()) return;
        objects_[index] = std::move(object);
    }

    void Select(uint32_t index) {
        // The stock flag marks a predefined object. 0 to 4 are brushes from white to black, 5 is
        // the null brush, 6 and 7 are the white and black pens, 8 is the null pen, 18 is a white
        // brush and 19 a black pen. Any other stock number changes nothing.
        if (index & StockObject) {
            static const plat::Color greys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
            const uint32_t stock = index & ~StockObject;
            if (stock <= 4)
                s_.brush = {greys[stock], false};
            else if (stock == 5)
                s_.brush = {plat::ColorWhite, true};
            else if (stock == 6)
                s_.pen = {plat::ColorWhite, 0, false};
            else if (stock == 7)
                s_.pen = {plat::ColorBlack, 0, false};
            else if (stock == 8)
                s_.pen = {plat::ColorBlack, 0, true};
            else if (stock == 18)
                s_.brush = {plat::ColorWhite, false};
            else if (stock == 19)
                s_.pen = {plat::ColorBlack, 0, false};
            return;
        }
        // An empty or out-of-range slot leaves the selection unchanged.
        if (index >= objects_.size()) return;
        if (auto* pen = std::get_if<PenObject>(&objects_[index]))
            s_.pen = *pen;
        else if (auto* brush = std::get_if<BrushObject>(&objects_[index]))
            s_.brush = *brush;
    }

    // The clip goes into the state and onto the canvas at once; Prepare applies it again before
    // each drawing, because a restore may have brought back another clip.
    void SetClip(plat::Region clip) {
        s_.clip = std::move(clip);
        canvas_.SetClipRegion(*s_.clip);
    }

    // Before drawing: the canvas follows the state, which restores may have changed.
    void Prepare() {
        if (s_.clip)
            canvas_.SetClipRegion(*s_.clip);
        else
            canvas_.ClearClipRegion();
        canvas_.SetBackgroundMode(s_.transparentBk ? plat::BackgroundMode::Transparent
                                                   : plat::BackgroundMode::Opaque);
    }

    // Region data: a 32-byte header then device rectangles, relative to the picture's bounds.
    void ClipRegion(ByteReader& in) {
        const uint32_t bytes = in.U32LE();
        const uint32_t mode = in.U32LE();
        // Copy mode with no region data removes the clip.
        if (mode == RgnCopy && bytes == 0) {
            s_.clip.reset();
            return;
        }
        // Region data shorter than its 32-byte header, or longer than the record, is ignored.
        if (bytes < 32 || bytes > in.Left()) return;
        ByteReader rgn(in.Take(bytes), bytes, what_);
        // Skips the header's size and type, reads the rectangle count, then skips the byte size
        // and bounds.
        rgn.Skip(8);
        const uint32_t count = rgn.U32LE();
        rgn.Skip(20);
        // A count that the data cannot hold is ignored; the 64-bit product keeps a huge count from
        // wrapping.
        if (uint64_t(count) * 16 > rgn.Left()) return;
        Charge(int64_t(count) * 16);
        plat::Region area;
        for (uint32_t i = 0; i < count; ++i) {
            const int32_t l = I32(rgn), t = I32(rgn), r = I32(rgn), b = I32(rgn);
            // Rectangles are already in device pixels, so only the picture origin is subtracted.
            // Each is trimmed to one pixel beyond the bitmap.
            const plat::Rect box{Round(l - origin_.x), Round(t - origin_.y), Round(r - origin_.x),
                                 Round(b - origin_.y)};
            area.Unite(plat::Region::FromRect(box.Intersect(bmp_.ClipRect().Inflate(1, 1))));
        }
        const plat::Region all = plat::Region::FromRect(bmp_.ClipRect());
        const plat::Region cur = s_.clip ? *s_.clip : all;
        // Each mode combines the region with the current clip, or with the whole bitmap when there
        // is none. Xor is the union minus the intersection, and an unknown mode changes nothing.
        if (mode == RgnCopy)
            SetClip(area);
        else if (mode == RgnAnd)
            SetClip(cur.Intersected(area));
        else if (mode == RgnOr)
            SetClip(cur.United(area));
        else if (mode == RgnDiff)
            SetClip(cur.Subtracted(area));
        else if (mode == RgnXor)
            SetClip(cur.United(area).Subtracted(cur.Intersected(area)));
    }

    // Pixel drawing

    // Device polygons filled with one colour; several figures are joined through the first
    // point so that one scan keeps the fill rule across all of them.
    void FillFigures(const std::vector<std::vector<PointD>>& figures, plat::Color color,
                     plat::FillRule rule) {
        // Figures are clipped to 4 pixels around the bitmap, so far-off coordinates become small
        // numbers before rounding.
        const double m = 4;
        std::vector<plat::Point> joined;
        plat::Point anchor;
        for (const auto& f : figures) {
            Charge(int64_t(f.size()) * 16);
            std::vector<plat::PointF> corners;
            corners.reserve(f.size());
            for (const PointD& p : f) corners.push_back(ToF(p));
            const std::vector<plat::PointF> clipped =
                plat::ClipPolygon(corners, -m, -m, bmp_.Width() + m, bmp_.Height() + m);
            // A figure clipped to fewer than 3 points has no area and is skipped.
            if (clipped.size() < 3) continue;
            if (joined.empty())
                anchor = {Round(clipped[0].X), Round(clipped[0].Y)};
            else
                joined.push_back(anchor);
            for (const plat::PointF& p : clipped) joined.push_back({Round(p.X), Round(p.Y)});
            joined.push_back({Round(clipped[0].X), Round(clipped[0].Y)});
        }
        if (joined.size() < 3) return;
        const plat::Region area = plat::Region::FromPolygon(joined, rule);
        const plat::Rect box = area.BoundingBox().Intersect(bmp_.ClipRect());
        // The work charged is the filled bounding box's area inside the bitmap.
        Charge(int64_t(box.Width()) * box.Height());
        Prepare();
        canvas_.SetBrush({color, plat::BrushStyle::Solid});
        canvas_.FillRegion(area);
    }

    // An open figure has one segment fewer than it has points; a closed one adds the segment from
    // the last point back to the first. So a single point draws nothing when open.
    void StrokeFigure(const std::vector<PointD>& pts, bool closed) {
        if (!Stroking() || pts.empty()) return;
        const int width = PenWidth();
        const size_t segments = closed ? pts.size() : pts.size() - 1;
        Charge(int64_t(pts.size()) * 16);
        Prepare();
        canvas_.SetPen({s_.pen.color, width, plat::PenStyle::Solid});
        for (size_t i = 0; i < segments; ++i) {
            if (width > 1) Charge(4 * 16); // the segment's rectangle, as for any filled figure
            // Line's return value is added to the work count.
            Charge(canvas_.Line(ToF(pts[i]), ToF(pts[(i + 1) % pts.size()])));
        }
    }

    // All figures are filled together as one region, so where they overlap the fill rule decides.
    void Fill(const std::vector<Figure>& figures) {
        if (!Filling()) return;
        std::vector<std::vector<PointD>> shapes;
        for (const Figure& f : figures) shapes.push_back(f.points);
        FillFigures(shapes, s_.brush.color, s_.fillRule);
    }

    void Stroke(const std::vector<Figure>& figures) {
        for (const Figure& f : figures) StrokeFigure(f.points, f.closed);
    }

    // Lines from logical points: drawn, or added to the path (continuing its figure).
    void AddLine(const std::vector<PointD>& logical, bool continues) {
        std::vector<PointD> pts;
        pts.reserve(logical.size());
        for (const PointD& p : logical) pts.push_back(Device(p));
        if (inPath_) {
            // In a path, the first point starts a new figure unless the line continues an open
            // figure; only the remaining points are appended.
            if (!continues || path_.empty() || path_.back().closed) path_.push_back({{pts.front()}, false});
            path_.back().points.insert(path_.back().points.end(), pts.begin() + 1, pts.end());
            return;
        }
        StrokeFigure(pts, false);
    }

    // The figures are already in device space. Outside a path they are filled together and then
    // each is outlined as a closed figure.
    void AddClosed(std::vector<std::vector<PointD>> figures) {
        if (inPath_) {
            for (auto& f : figures) path_.push_back({std::move(f), true});
            return;
        }
        std::vector<Figure> shapes;
        for (auto& f : figures) shapes.push_back({std::move(f), true});
        Fill(shapes);
        Stroke(shapes);
    }

    // Cubic Béziers from `from` through groups of three points, flattened in device space.
    std::vector<PointD> Flatten(PointD from, const std::vector<PointD>& pts) {
        std::vector<PointD> out{Device(from)};
        // Each curve starts where the previous one ended and uses the next three points; points
        // left over short of a full group of three are ignored.
        for (size_t i = 0; i + 2 < pts.size(); i += 3) {
            const PointD p0 = out.back(), p1 = Device(pts[i]), p2 = Device(pts[i + 1]),
                         p3 = Device(pts[i + 2]);
            const double span = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                                std::hypot(p3.x - p2.x, p3.y - p2.y);
            // Takes one step per 4 pixels of control-polygon length, between 1 and 64. A 100-pixel
            // control polygon gives 25 steps, and one of 1000 pixels gives 64.
            const int steps = std::clamp(int(std::min(span, 1e6) / 4), 1, 64);
            Charge(steps * 4);
            for (int k = 1; k <= steps; ++k) {
                const double t = double(k) / steps, u = 1 - t;
                // The cubic Bernstein form with the four device control points.
                out.push_back(
                    {u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                     u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y});
            }
        }
        return out;
    }

    // A record's bounds, then a point count and points of 32 or 16 bits.
    std::vector<PointD> ReadPoints(ByteReader& in, bool small, uint32_t count) {
        const size_t each = small ? 4 : 8;
        // A count larger than the bytes left fails the whole decode; the 64-bit product keeps it
        // from wrapping.
        if (uint64_t(count) * each > in.Left()) FailDecode(what_, "bad point count");
        Charge(int64_t(count) * 4);
        std::vector<PointD> pts(count);
        for (PointD& p : pts) p = ReadPoint(in, small);
        return pts;
    }

    void Poly(uint32_t type, ByteReader& in) {
        // The 16-bit single-figure records all have type numbers from EmrPolyBezier16 up, and the
        // 32-bit ones lie below them.
        const bool small = type >= EmrPolyBezier16;
        // Skips the bounds rectangle.
        in.Skip(16);
        std::vector<PointD> pts = ReadPoints(in, small, in.U32LE());
        if (pts.empty()) return;
        switch (type) {
        case EmrPolygon:
        case EmrPolygon16: {
            std::vector<PointD> dev;
            for (const PointD& p : pts) dev.push_back(Device(p));
            AddClosed({std::move(dev)});
            break;
        }
        case EmrPolyline:
        case EmrPolyline16:
            AddLine(pts, false);
            break;
        case EmrPolylineTo:
        case EmrPolylineTo16:
            // PolylineTo starts at the current position and leaves it at its last point.
            pts.insert(pts.begin(), s_.position);
            s_.position = pts.back();
            AddLine(pts, true);
            break;
        case EmrPolyBezier:
        case EmrPolyBezier16:
        case EmrPolyBezierTo:
        case EmrPolyBezierTo16: {
            const bool to = type == EmrPolyBezierTo || type == EmrPolyBezierTo16;
            // PolyBezier's first point is its start; PolyBezierTo starts at the current position
            // instead.
            const PointD from = to ? s_.position : pts.front();
            if (!to) pts.erase(pts.begin());
            if (pts.size() < 3) break;
            const std::vector<PointD> dev = Flatten(from, pts);
            // The position moves to the end of the last full group of three. Seven points make two
            // curves, so it moves to index 5.
            if (to) s_.position = pts[(pts.size() / 3) * 3 - 1];
            if (inPath_) {
                // Like AddLine, but the points are already flattened into device space.
                if (!to || path_.empty() || path_.back().closed) path_.push_back({{dev.front()}, false});
                path_.back().points.insert(path_.back().points.end(), dev.begin() + 1, dev.end());
            } else {
                StrokeFigure(dev, false);
            }
            break;
        }
        default:
            break;
        }
    }

    // Bounds, figure count, point count, the figures' point counts, then all points.
    void PolyPoly(uint32_t type, ByteReader& in) {
        const bool small = type == EmrPolyPolygon16 || type == EmrPolyPolyline16;
        const bool closed = type == EmrPolyPolygon || type == EmrPolyPolygon16;
        in.Skip(16);
        const uint32_t figures = in.U32LE();
        const uint32_t total = in.U32LE();
        // Each figure count takes 4 bytes; more than the record holds fails the decode.
        if (uint64_t(figures) * 4 > in.Left()) FailDecode(what_, "bad figure count");
        std::vector<uint32_t> counts(figures);
        uint64_t sum = 0;
        for (uint32_t& c : counts) sum += (c = in.U32LE());
        // The figures may not use more points than the total. Points beyond their sum are read but
        // not drawn.
        if (sum > total) FailDecode(what_, "bad point count");
        const std::vector<PointD> pts = ReadPoints(in, small, total);
        std::vector<std::vector<PointD>> shapes;
        size_t at = 0;
        for (uint32_t c : counts) {
            // Within range, because the counts add up to at most total.
            std::vector<PointD> one(pts.begin() + long(at), pts.begin() + long(at + c));
            at += c;
            if (one.empty()) continue;
            if (!closed) {
                // Polylines are stroked one by one, while polygons are gathered and filled
                // together.
                AddLine(one, false);
                continue;
            }
            for (PointD& p : one) p = Device(p);
            shapes.push_back(std::move(one));
        }
        if (closed) AddClosed(std::move(shapes));
    }

    // Ellipse outline in logical space, for paths and rotated or sheared drawing.
    static std::vector<PointD> EllipsePoints(double l, double t, double r, double b) {
        std::vector<PointD> pts;
        const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
        // 64 points around the box's centre in logical space, transformed afterwards, so rotation
        // and shear carry over to the outline.
        for (int i = 0; i < 64; ++i) {
            const double a = i * 2 * std::numbers::pi / 64;
            pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
        }
        return pts;
    }

    void Shape(uint32_t type, double l, double t, double r, double b, PointD corner) {
        const bool axisAligned = s_.world.m12 == 0 && s_.world.m21 == 0;
        const plat::Rect box = DeviceRect(l, t, r, b);
        // near is the bitmap widened by the pen width plus 2 pixels on each side.
        const plat::Rect near = bmp_.ClipRect().Inflate(PenWidth() + 2, PenWidth() + 2);
        const bool fits = box.Left >= near.Left && box.Top >= near.Top && box.Right <= near.Right &&
                          box.Bottom <= near.Bottom;
        // Paths, rotated or sheared transforms, and ellipses or round rectangles reaching past
        // near are drawn as polygons, and a round rectangle then takes the ellipse outline. In all
        // other cases the canvas's own shapes are used.
        if (inPath_ || !axisAligned || (type != EmrRectangle && !fits)) {
            std::vector<PointD> outline = type == EmrEllipse || type == EmrRoundRect
                                              ? EllipsePoints(l, t, r, b)
                                              : std::vector<PointD>{{l, t}, {r, t}, {r, b}, {l, b}};
            for (PointD& p : outline) p = Device(p);
            AddClosed({std::move(outline)});
            return;
        }
        // The charge is the drawn area, capped by near, plus 64.
        Charge(int64_t(std::min(box.Width(), near.Width())) * std::min(box.Height(), near.Height()) + 64);
        Prepare();
        canvas_.SetPen(
            {s_.pen.color, PenWidth(), Stroking() ? plat::PenStyle::Solid : plat::PenStyle::Clear});
        canvas_.SetBrush({s_.brush.color, Filling() ? plat::BrushStyle::Solid : plat::BrushStyle::Clear});
        if (type == EmrRectangle) {
            // The rectangle is cut to near first, so a huge one is drawn, and charged, only for
            // its part near the picture.
            canvas_.Rectangle(box.Intersect(near));
        } else if (type == EmrEllipse) {
            canvas_.Ellipse(box);
        } else {
            const PointD scale = PageScale();
            // The corner size is scaled by the page scale and the world's diagonal only, then
            // rounded to pixels.
            canvas_.RoundRect(box, Round(std::abs(corner.x * scale.x * s_.world.m11)),
                              Round(std::abs(corner.y * scale.y * s_.world.m22)));
        }
    }

    // Bitmaps

    static uint8_t Rop(uint32_t rop, uint8_t src, uint8_t dst) {
        // Works on each colour byte: AND, OR, XOR or the inverted source; anything else, SrcCopy
        // included, copies the source.
        switch (rop) {
        case SrcAnd:
            return src & dst;
        case SrcPaint:
            return src | dst;
        case SrcInvert:
            return src ^ dst;
        case NotSrcCopy:
            return uint8_t(~src);
        default:
            return src;
        }
    }

    // Destination given in logical units by a corner and a signed size; source in DIB pixels.
    void Blit(uint32_t type, ByteReader& in) {
        in.Skip(16); // bounds
        int32_t xDest, yDest, cxDest, cyDest, xSrc, ySrc, cxSrc = 0, cySrc = 0;
        uint32_t rop, offBmi, cbBmi, offBits, cbBits;
        // StretchDIBits carries the destination size after the raster operation, while BitBlt and
        // StretchBlt carry it before.
        if (type == EmrStretchDiBits) {
            xDest = I32(in), yDest = I32(in), xSrc = I32(in), ySrc = I32(in), cxSrc = I32(in),
            cySrc = I32(in);
            offBmi = in.U32LE(), cbBmi = in.U32LE(), offBits = in.U32LE(), cbBits = in.U32LE();
            if (in.U32LE() != 0) return; // colours through a palette
            rop = in.U32LE();
            cxDest = I32(in), cyDest = I32(in);
        } else {
            xDest = I32(in), yDest = I32(in), cxDest = I32(in), cyDest = I32(in);
            rop = in.U32LE();
            xSrc = I32(in), ySrc = I32(in);
            in.Skip(24 + 4); // source transform, background colour
            // Here too, a non-zero colour usage skips the record.
            if (in.U32LE() != 0) return;
            offBmi = in.U32LE(), cbBmi = in.U32LE(), offBits = in.U32LE(), cbBits = in.U32LE();
            // BitBlt copies one to one, so the source size equals the destination size.
            if (type == EmrStretchBlt)
                cxSrc = I32(in), cySrc = I32(in);
            else
                cxSrc = cxDest, cySrc = cyDest;
        }
        const PointD a = Device({double(xDest), double(yDest)});
        const PointD b = Device({double(xDest) + cxDest, double(yDest) + cyDest});
        const plat::Rect to{Round(std::min(a.x, b.x)), Round(std::min(a.y, b.y)), Round(std::max(a.x, b.x)),
                            Round(std::max(a.y, b.y))};
        // Only the part of the destination inside the bitmap is painted.
        const plat::Rect area = to.Intersect(bmp_.ClipRect());
        if (area.IsEmpty()) return;

        if (cbBmi == 0) {
            // No source: the raster operation paints on its own.
            Prepare();
            if (rop == PatCopy && Filling())
                canvas_.FillRect(area, s_.brush.color);
            else if (rop == Blackness)
                canvas_.FillRect(area, plat::ColorBlack);
            else if (rop == Whiteness)
                canvas_.FillRect(area, plat::ColorWhite);
            else if (rop == DstInvert)
                Paint(area, [](int, int, uint8_t* px) { px[0] ^= 0xFF, px[1] ^= 0xFF, px[2] ^= 0xFF; });
            return;
        }
        // Any other operation that uses a source leaves the destination untouched.
        if (rop != SrcCopy && rop != SrcAnd && rop != SrcPaint && rop != SrcInvert && rop != NotSrcCopy)
            return;
        bool bottomUp = true;
        // ReadEmfDib sets bottomUp, and its decoding is charged to the same work budget.
        const std::optional<plat::Bitmap> dib =
            ReadEmfDib(record_, recordSize_, offBmi, cbBmi, offBits, cbBits, bottomUp, what_,
                       [this](int64_t units) { Charge(units); });
        if (!dib || cxSrc == 0 || cySrc == 0) return;
        // StretchDIBits counts source rows from the bottom of a bottom-up bitmap.
        const int64_t srcW = std::abs(int64_t(cxSrc)), srcH = std::abs(int64_t(cySrc));
        const int64_t srcLeft = cxSrc > 0 ? xSrc : int64_t(xSrc) + cxSrc;
        int64_t srcTop = cySrc > 0 ? ySrc : int64_t(ySrc) + cySrc;
        // A bottom-up DIB 100 rows high, with ySrc 10 and height 20, reads rows 70 to 89 of the
        // top-down bitmap.
        if (type == EmrStretchDiBits && bottomUp) srcTop = dib->Height() - (srcTop + srcH);
        // The image flips when exactly one of the destination's direction and the source size is
        // negative; two negatives cancel.
        const bool flipX = (b.x < a.x) != (cxSrc < 0), flipY = (b.y < a.y) != (cySrc < 0);
        Charge(int64_t(area.Width()) * area.Height());
        Prepare();
        Paint(area, [&](int x, int y, uint8_t* px) {
            // Nearest neighbour by proportion: for a destination 200 wide and a source 100 wide, x
            // offset 150 reads source column 75.
            int64_t u = (int64_t(x - to.Left) * srcW) / to.Width();
            int64_t v = (int64_t(y - to.Top) * srcH) / to.Height();
            if (flipX) u = srcW - 1 - u;
            if (flipY) v = srcH - 1 - v;
            const int64_t sx = srcLeft + u, sy = srcTop + v;
            // Source positions outside the bitmap leave the destination pixel as it was.
            if (sx < 0 || sy < 0 || sx >= dib->Width() || sy >= dib->Height()) return;
            // Both bitmaps hold 3 bytes per pixel.
            const uint8_t* s = dib->ScanLine(int(sy)) + sx * 3;
            for (int i = 0; i < 3; ++i) px[i] = Rop(rop, s[i], px[i]);
        });
    }

    template <typename F>
    void Paint(const plat::Rect& area, F&& f) {
        // Calls f for each pixel of area inside the clip, with a pointer to its three bytes. area
        // must lie within the bitmap.
        for (int y = area.Top; y < area.Bottom; ++y) {
            uint8_t* row = bmp_.ScanLine(y);
            for (int x = area.Left; x < area.Right; ++x)
                if (!s_.clip || s_.clip->Contains(x, y)) f(x, y, row + x * 3);
        }
    }

    plat::Bitmap& bmp_;
    plat::Canvas canvas_;
    const uint8_t* record_ = nullptr;
    size_t recordSize_ = 0;
    // Indexed by the handle numbers in records; slot 0 is never filled.
    std::vector<Object> objects_;
    PointD origin_;
    PointD pixelsPerMm_;
    std::string what_;
    DcState s_;
    // Copies of the whole state made by SaveDc, newest last.
    std::vector<DcState> saved_;
    bool inPath_ = false;
    std::vector<Figure> path_;
    int64_t work_ = 0;
};

} // namespace

// Reads the header, sizes the bitmap from its bounds or its frame, paints it white and plays the
// records in order until the end-of-file record or until fewer than 8 bytes are left. Bad sizes
// and too much work throw EngineError.
plat::Bitmap DecodeEmf(const uint8_t* data, size_t size, const std::string& what) {
    ByteReader in(data, size, what);
    // Header record: bounds in device pixels (inclusive), frame in 0.01 mm, the reference device.
    if (in.U32LE() != EmrHeader) FailDecode(what, "not an enhanced metafile");
    const uint32_t headerSize = in.U32LE();
    int32_t bounds[4], frame[4];
    for (int32_t& v : bounds) v = I32(in);
    for (int32_t& v : frame) v = I32(in);
    if (in.U32LE() != EmfSignature) FailDecode(what, "not an enhanced metafile");
    // 88 bytes is the header up to the reference device's millimetre size read below.
    if (headerSize < 88 || headerSize % 4 != 0 || headerSize > size) FailDecode(what, "bad header size");
    in.Skip(4 + 4 + 4); // version, size, record count
    // The handle count is at least 1, so the object table always has slot 0.
    const int handles = std::max<int>(in.U16LE(), 1);
    // Skips the reserved field and the description and palette fields.
    in.Skip(2 + 4 + 4 + 4);
    const int32_t devW = I32(in), devH = I32(in), mmW = I32(in), mmH = I32(in);
    // Pixels per millimetre come from the reference device, or from 96 dpi when any value is not
    // positive. 1920 pixels over 508 mm give 3.78.
    const PointD perMm = devW > 0 && devH > 0 && mmW > 0 && mmH > 0
                             ? PointD{double(devW) / mmW, double(devH) / mmH}
                             : PointD{96 / 25.4, 96 / 25.4};

    // Empty bounds happen in files of some writers; the frame then gives the size.
    PointD origin{double(bounds[0]), double(bounds[1])};
    // Bounds are inclusive, so 0 to 99 makes 100 pixels.
    int64_t width = int64_t(bounds[2]) - bounds[0] + 1, height = int64_t(bounds[3]) - bounds[1] + 1;
    if (bounds[2] < bounds[0] || bounds[3] < bounds[1]) {
        // The frame is in 0.01 mm. At 3.78 pixels per mm, a frame from 0 to 1000 gives origin 0, a
        // right edge of ceil(37.8) = 38, and a width of 39.
        origin = {std::floor(frame[0] * perMm.x / 100), std::floor(frame[1] * perMm.y / 100)};
        width = int64_t(std::ceil(frame[2] * perMm.x / 100) - origin.x) + 1;
        height = int64_t(std::ceil(frame[3] * perMm.y / 100) - origin.y) + 1;
    }
    // Limited by MaxEmfPixels rather than the general limit.
    plat::Bitmap bmp = AllocatePicture(width, height, what, MaxEmfPixels);
    bmp.Fill(plat::ColorWhite);

    Player player(bmp, handles, origin, perMm, what);
    // Records start wherever the header size says, past any description or palette.
    in.Seek(headerSize);
    while (in.Left() >= 8) {
        in.Skip(4); // type
        const uint32_t recSize = in.U32LE();
        // A record must be at least its 8-byte header, a multiple of 4 and within the data left.
        if (recSize < 8 || recSize % 4 != 0 || recSize - 8 > in.Left())
            FailDecode(what, "bad record size at offset " + std::to_string(in.Pos() - 8));
        // Take returns the record's body; stepping back 8 gives the record's own start, from which
        // Play reads its type.
        if (!player.Play(in.Take(recSize - 8) - 8, recSize)) break;
    }
    // Data that ends without an end-of-file record still returns what was drawn.
    return bmp;
}

} // namespace somnex
