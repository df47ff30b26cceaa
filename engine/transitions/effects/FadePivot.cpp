#include "engine/transitions/effects/Families.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace somnex {

namespace {

// v / 100 for 0 <= v <= 25500 as a multiply and shift.
constexpr uint32_t Div100(uint32_t v) {
    return (v * 5243u) >> 19;
}

// The same in 16-bit lanes: v / 100 = (v / 4) / 25, and x / 25 for x <= 6375 is the high half of
// x * 20972 shifted by three more.
constexpr uint32_t Div100In16Bits(uint32_t v) {
    return (((v >> 2) * 20972u) >> 16) >> 3;
}

constexpr bool Div100Exact() {
    for (uint32_t v = 0; v <= 25500; ++v)
        if (Div100(v) != v / 100 || Div100In16Bits(v) != v / 100) return false;
    return true;
}
static_assert(Div100Exact());

// Mixes n bytes; with keepFourth every fourth byte (from byte 3 on) stays as it was.
void FadeBytes(uint8_t* d, const uint8_t* s, size_t n, uint32_t keep, uint32_t take, bool keepFourth) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i k = _mm_set1_epi16(int16_t(keep)), t = _mm_set1_epi16(int16_t(take));
    const __m128i m = _mm_set1_epi16(int16_t(20972)), zero = _mm_setzero_si128();
    const __m128i fourth = keepFourth ? _mm_set1_epi32(int32_t(0xFF000000u)) : zero;
    auto half = [&](__m128i dv, __m128i sv) {
        const __m128i v = _mm_add_epi16(_mm_mullo_epi16(dv, k), _mm_mullo_epi16(sv, t));
        return _mm_srli_epi16(_mm_mulhi_epu16(_mm_srli_epi16(v, 2), m), 3);
    };
    for (; i + 16 <= n; i += 16) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i lo = half(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(sv, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(sv, zero));
        const __m128i mixed = _mm_packus_epi16(lo, hi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_or_si128(_mm_andnot_si128(fourth, mixed), _mm_and_si128(fourth, dv)));
    }
#endif
    for (; i < n; ++i)
        if (!keepFourth || i % 4 != 3) d[i] = uint8_t(Div100(keep * d[i] + take * s[i]));
}

void Fade(const PixelView& display, const PixelView& image, int32_t p) {
    const uint32_t keep = uint32_t(100 - p), take = uint32_t(p);
    const int32_t w = std::min(display.Width, image.Width), h = std::min(display.Height, image.Height);
    if (w <= 0 || h <= 0) return;
    const size_t bytes = size_t(w) * size_t(display.BytesPerPixel);
    for (int32_t y = 0; y < h; ++y)
        FadeBytes(display.Row(y), image.Row(y), bytes, keep, take, display.BytesPerPixel == 4);
}

// For which x of first..last does a + x * b lie in lo..hi? Narrows [first, last] to that range
// (empty when first > last afterwards).
void KeepWhereInside(int64_t a, int64_t b, int64_t lo, int64_t hi, int64_t& first, int64_t& last) {
    auto floorDiv = [](int64_t n, int64_t d) { return n / d - ((n % d != 0) && ((n < 0) != (d < 0))); };
    auto ceilDiv = [&](int64_t n, int64_t d) { return -floorDiv(-n, d); };
    if (b == 0) {
        if (a < lo || a > hi) last = first - 1;
        return;
    }
    // lo <= a + x b <= hi
    if (b > 0) {
        first = std::max(first, ceilDiv(lo - a, b));
        last = std::min(last, floorDiv(hi - a, b));
    } else {
        first = std::max(first, ceilDiv(hi - a, b));
        last = std::min(last, floorDiv(lo - a, b));
    }
}

// Rows are counted from the bottom here; the pivot and the source row are in those terms. Along a
// destination row u grows by one, so the rotated coordinates grow by C and S. The columns whose
// source lies inside the picture are one run, found per row, so the inner loop has no tests.
template <int Bpp>
void Pivot(const PixelView& display, const PixelView& image, int32_t cx, int32_t cy, double a) {
    const int32_t W = std::min(display.Width, image.Width), H = std::min(display.Height, image.Height);
    const int64_t S = int64_t(std::sin(-a) * 65536.0), C = int64_t(std::cos(-a) * 65536.0);
    for (int32_t r = 0; r < H; ++r) {
        uint8_t* d = display.Row(H - 1 - r);
        const int64_t v = r - cy + 1;
        const int64_t u = 0 - cx + 1;
        const int64_t nx0 = u * C - v * S, nr0 = u * S + v * C;
        // cx + floor(n / 65536) in 0..W-1  <=>  n in -cx * 65536 .. (W - cx) * 65536 - 1.
        int64_t first = 0, last = W - 1;
        KeepWhereInside(nx0, C, -int64_t(cx) * 65536, int64_t(W - cx) * 65536 - 1, first, last);
        KeepWhereInside(nr0, S, -int64_t(cy) * 65536, int64_t(H - cy) * 65536 - 1, first, last);
        if (first > last) continue;
        int64_t nx = nx0 + first * C, nr = nr0 + first * S;
        const uint8_t* bottom = image.Row(H - 1);
        const ptrdiff_t up = -image.Stride;
        for (int64_t x = first; x <= last; ++x, nx += C, nr += S) {
            const int64_t sx = cx + (nx >> 16), sr = cy + (nr >> 16);
            std::memcpy(d + size_t(x) * Bpp, bottom + up * sr + sx * Bpp, Bpp);
        }
    }
}

} // namespace

void FadePixels(const PixelView& display, const PixelView& image, int32_t progress) {
    if (display.BytesPerPixel != image.BytesPerPixel) return;
    Fade(display, image, progress);
}

void PivotPixels(int32_t n, const PixelView& display, const PixelView& image, int32_t progress) {
    if (display.BytesPerPixel != image.BytesPerPixel) return;
    const int32_t W = display.Width, H = display.Height;
    const double up = (100 - progress) * std::numbers::pi / 200, down = -up;
    int32_t cx = -1, cy = -1;
    double a = up;
    switch (n) {
    case 119:
        cx = -1, cy = -1, a = up;
        break;
    case 120:
        cx = -1, cy = H, a = down;
        break;
    case 121:
        cx = W, cy = -1, a = down;
        break;
    case 122:
        cx = W, cy = H, a = up;
        break;
    default:
        return;
    }
    if (display.BytesPerPixel == 4)
        Pivot<4>(display, image, cx, cy, a);
    else
        Pivot<3>(display, image, cx, cy, a);
}

} // namespace somnex
