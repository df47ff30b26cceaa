/*
 * Owns a bitmap's pixel buffer and keeps width, height, stride and format consistent with it.
 * Every size request goes through CheckedStride, which rejects negative or oversized sizes before
 * anything is allocated. SetSize and SetPixelFormat build a fresh buffer and replace the old one
 * only after it is filled. Pixels are stored as B,G,R bytes, plus a fourth byte at 32 bpp, while
 * Color keeps red in the low byte, and each row starts Stride() bytes after the previous one.
 */
#include "platform/raster/Bitmap.h"

#include "brindlewood/EngineError.h"

#include <algorithm>
#include <cstring>

namespace plat {

int StrideFor(int width, PixelFormat format) {
    const int bpp = format == PixelFormat::Pf24 ? 3 : 4;
    // Rounds the row up to a multiple of 4 bytes. Width 5 at 24 bpp gives 15 + 3 = 18, masked down
    // to 16, while at 32 bpp the row is already aligned at 20.
    return (width * bpp + 3) & ~3;
}

Bitmap::Bitmap(int width, int height, PixelFormat format) : format_(format) {
    // Starting from the default 0×0 state, a 0×0 request returns early with stride 0, which
    // matches StrideFor(0); any other size is validated and allocated.
    SetSize(width, height);
}

namespace {

int CheckedStride(int width, int height, PixelFormat format) {
    if (width < 0 || height < 0 || width > Bitmap::MaxSide || height > Bitmap::MaxSide)
        throw somnex::EngineError("Invalid bitmap size");
    const int stride = StrideFor(width, format);
    // The multiplication is done in size_t, so a large stride times up to 65535 rows cannot
    // overflow int before the comparison.
    if (size_t(stride) * size_t(height) > Bitmap::MaxBytes) throw somnex::EngineError("Bitmap too large");
    return stride;
}

} // namespace

Bitmap Bitmap::Unfilled(int width, int height, PixelFormat format) {
    Bitmap b;
    b.format_ = format;
    const int stride = CheckedStride(width, height, format);
    b.stride_ = stride;
    // A zero side keeps the empty buffer but still records the dimensions and stride.
    if (width == 0 || height == 0) {
        b.width_ = width;
        b.height_ = height;
        return b;
    }
    b.data_.resize(size_t(stride) * size_t(height));
    b.width_ = width;
    b.height_ = height;
    const size_t used = size_t(width) * size_t(b.BytesPerPixel());
    // Only the bytes past width*bpp are zeroed; width 5 at 24 bpp leaves 1 such byte in each
    // 16-byte row. This keeps whole-stride copies, such as file encoding, writing defined bytes.
    if (used < size_t(stride))
        for (int y = 0; y < height; ++y) std::memset(b.ScanLine(y) + used, 0, size_t(stride) - used);
    return b;
}

void Bitmap::SetSize(int width, int height) {
    const int stride = CheckedStride(width, height, format_);
    // The limits are checked before this shortcut, and an unchanged size keeps the existing pixels
    // and stride.
    if (width == width_ && height == height_) return;
    if (width == 0 || height == 0) {
        width_ = width;
        height_ = height;
        stride_ = stride;
        data_.clear();
        return;
    }
    Pixels fresh(size_t(stride) * size_t(height), 0);
    // New 32 bpp pixels get 0xFF in the fourth byte, as Fill and SetPixelFormat produce; the kept
    // pixels overwrite these below.
    if (format_ == PixelFormat::Pf32)
        for (size_t i = 3; i < fresh.size(); i += 4) fresh[i] = 0xFF;
    const int keepRows = std::min(height, height_);
    // Only the overlapping pixel bytes of each row are copied, never the padding, because the old
    // and new strides can differ.
    const size_t keepBytes = size_t(std::min(width, width_)) * size_t(BytesPerPixel());
    for (int y = 0; y < keepRows; ++y)
        std::memcpy(fresh.data() + size_t(y) * size_t(stride), ScanLine(y), keepBytes);
    data_ = std::move(fresh);
    width_ = width;
    height_ = height;
    stride_ = stride;
}

void Bitmap::SetPixelFormat(PixelFormat format) {
    if (format == format_) return;
    // The width stays the same, but the stride is recomputed for the new pixel size; width 5 goes
    // from 16 to 20 bytes.
    const int stride = StrideFor(width_, format);
    Pixels out(size_t(stride) * size_t(height_), 0);
    for (int y = 0; y < height_; ++y) {
        const uint8_t* s = ScanLine(y);
        uint8_t* d = out.data() + size_t(y) * size_t(stride);
        if (format == PixelFormat::Pf32) {
            for (int x = 0; x < width_; ++x, s += 3, d += 4) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                d[3] = 0xFF;
            }
        } else {
            // Going from 32 to 24 bpp drops the fourth byte.
            for (int x = 0; x < width_; ++x, s += 4, d += 3) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
        }
    }
    data_ = std::move(out);
    stride_ = stride;
    format_ = format;
}

Color Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return ColorBlack;
    const uint8_t* p = ScanLine(y) + x * BytesPerPixel();
    // Bytes are stored B,G,R, so byte 2 holds red.
    return MakeColor(p[2], p[1], p[0]);
}

void Bitmap::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = ScanLine(y) + x * BytesPerPixel();
    p[0] = BlueOf(c);
    p[1] = GreenOf(c);
    p[2] = RedOf(c);
}

void Bitmap::Fill(Color c) {
    if (Empty()) return;
    const int bpp = BytesPerPixel();
    // One row is written pixel by pixel and then copied to every other row; padding is left
    // untouched.
    uint8_t* row0 = ScanLine(0);
    for (int x = 0; x < width_; ++x) {
        row0[x * bpp] = BlueOf(c);
        row0[x * bpp + 1] = GreenOf(c);
        row0[x * bpp + 2] = RedOf(c);
        if (bpp == 4) row0[x * bpp + 3] = 0xFF;
    }
    for (int y = 1; y < height_; ++y) std::memcpy(ScanLine(y), row0, size_t(width_) * size_t(bpp));
}

Color Bitmap::TransparentColor() const {
    if (transparentMode_ == TransparentMode::Fixed) return transparentColor_;
    // Auto mode reads the bottom-left pixel on each call, so the result follows later drawing.
    // With height 0, Pixel's range check returns black.
    return Pixel(0, height_ - 1);
}

void Bitmap::SetTransparentColor(Color c) {
    // Only the low 24 bits are kept, which are the colour bytes compared against pixels.
    transparentColor_ = c & 0xFFFFFF;
    transparentMode_ = TransparentMode::Fixed;
}

bool operator==(const Bitmap& a, const Bitmap& b) {
    if (a.width_ != b.width_ || a.height_ != b.height_ || a.format_ != b.format_) return false;
    // Only the pixel bytes of each row are compared, so padding and transparency settings do not
    // affect equality.
    const size_t rowBytes = size_t(a.width_) * size_t(a.BytesPerPixel());
    for (int y = 0; y < a.height_; ++y)
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), rowBytes) != 0) return false;
    return true;
}

} // namespace plat
