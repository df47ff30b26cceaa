// The fade, the pivots and the self copies of the pushes against plain loops of the same
// arithmetic: the fast row code must give exactly these pixels at every size, pixel format and
// progress.
#include "engine/transitions/effects/Families.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

namespace somnex {
namespace {

// Fills every byte with seeded random values, including the five spare bytes at each row end.
// Equal seeds give identical buffers, and the whole buffer is compared, so writes into the padding
// show up as differences.
struct Picture {
    std::vector<uint8_t> Bytes;
    PixelView View;
    Picture(int32_t w, int32_t h, int32_t bpp, uint32_t seed) {
        // An odd stride with spare bytes, so row ends are exercised too.
        const ptrdiff_t stride = ptrdiff_t(w) * bpp + 5;
        Bytes.resize(size_t(stride) * size_t(h));
        std::mt19937 random(seed);
        for (uint8_t& b : Bytes) b = uint8_t(random());
        View = {Bytes.data(), w, h, stride, bpp};
    }
};

// Per channel: (100 - p) * old + p * new, divided by 100 and truncated. For example, p = 50, old
// 10 and new 201 give (500 + 10050) / 100 = 105. Only the first three bytes of each pixel change;
// a fourth byte is left as it was.
void ReferenceFade(const PixelView& d, const PixelView& s, int32_t p) {
    for (int32_t y = 0; y < d.Height; ++y)
        for (int32_t x = 0; x < d.Width; ++x)
            for (int c = 0; c < 3; ++c) {
                uint8_t& b = d.Row(y)[x * d.BytesPerPixel + c];
                b = uint8_t(((100 - p) * b + p * s.Row(y)[x * s.BytesPerPixel + c]) / 100);
            }
}

// For styles 119 to 122. A corner just outside the picture is the pivot: cx is -1 for 119 and 120
// and W otherwise, cy is -1 for 119 and 121 and H otherwise. The angle shrinks from 90 degrees at
// p = 0 to 0 at p = 100. Each destination pixel is mapped back to a source pixel in 16.16 fixed
// point; pixels mapping outside keep their old bytes. Rows are counted from the bottom on both
// sides.
void ReferencePivot(int32_t n, const PixelView& d, const PixelView& s, int32_t p) {
    const int32_t W = d.Width, H = d.Height, bpp = d.BytesPerPixel;
    const double up = (100 - p) * std::numbers::pi / 200;
    const int32_t cx = n == 119 || n == 120 ? -1 : W, cy = n == 119 || n == 121 ? -1 : H;
    const double a = n == 119 || n == 122 ? up : -up;
    const int64_t S = int64_t(std::sin(-a) * 65536.0), C = int64_t(std::cos(-a) * 65536.0);
    for (int32_t r = 0; r < H; ++r)
        for (int32_t x = 0; x < W; ++x) {
            const int64_t u = x - cx + 1, v = r - cy + 1;
            const int64_t sx = cx + ((u * C - v * S) >> 16), sr = cy + ((u * S + v * C) >> 16);
            if (sx < 0 || sx >= W || sr < 0 || sr >= H) continue;
            std::memcpy(d.Row(H - 1 - r) + x * bpp, s.Row(int32_t(H - 1 - sr)) + sx * bpp, size_t(bpp));
        }
}

struct Size {
    int32_t W, H, Bpp;
};

class PixelFamilies : public testing::TestWithParam<Size> {};

TEST_P(PixelFamilies, MatchThePerPixelArithmetic) {
    const Size c = GetParam();
    // Style 118 is the fade, 119 to 122 the pivots. The display and expected buffers share seed 1,
    // so they start identical.
    for (int32_t style = 118; style <= 122; ++style)
        for (int32_t p : {0, 1, 13, 50, 77, 99, 100}) {
            Picture display(c.W, c.H, c.Bpp, 1), image(c.W, c.H, c.Bpp, 2), expected(c.W, c.H, c.Bpp, 1);
            if (style == 118) {
                FadePixels(display.View, image.View, p);
                ReferenceFade(expected.View, image.View, p);
            } else {
                PivotPixels(style, display.View, image.View, p);
                ReferencePivot(style, expected.View, image.View, p);
            }
            ASSERT_EQ(display.Bytes, expected.Bytes) << "effect " << style << " progress " << p;
        }
}

// A self copy reads the display as it was before the step: a snapshot of the whole picture.
void ReferenceSelf(const PixelView& v, const TRect& D, const TRect& S) {
    // Copies the whole buffer, padding included, so the copy reads only the pre-step pixels even
    // where destination and source overlap.
    std::vector<uint8_t> snapshot(size_t(v.Stride) * size_t(v.Height));
    std::memcpy(snapshot.data(), v.Bits, snapshot.size());
    StretchCopy(v, D, PixelView{snapshot.data(), v.Width, v.Height, v.Stride, v.BytesPerPixel}, S);
}

TEST_P(PixelFamilies, SelfCopiesReadTheDisplayAsItWas) {
    const Size c = GetParam();
    std::vector<std::pair<TRect, TRect>> steps;
    // Gathers every Self step the push styles 128 to 135 produce at several progresses, and then
    // adds hand-made steps.
    for (int32_t style = 128; style <= 135; ++style)
        for (int32_t p : {0, 1, 30, 99, 100})
            for (const CopyStep& step : PushSteps(style, ComputeExtents(c.W, c.H, 4, p)))
                if (step.How == CopyStep::Kind::Self) steps.push_back({step.D, step.S});
    // Parts reaching outside the picture, moved both ways, and stretched.
    steps.push_back({{-3, 2, c.W - 1, c.H + 4}, {1, -2, c.W + 3, c.H}});
    steps.push_back({{2, -1, c.W + 2, c.H - 1}, {-2, 1, c.W - 2, c.H + 1}});
    steps.push_back({{0, 0, c.W / 2 + 1, c.H}, {0, 0, c.W, c.H}});
    for (const auto& [D, S] : steps) {
        Picture display(c.W, c.H, c.Bpp, 3), expected(c.W, c.H, c.Bpp, 3);
        // The display is passed as both destination and image, and only this one Self step runs.
        RunCopySteps(display.View, display.View, {CopyStep{CopyStep::Kind::Self, D, S}});
        ReferenceSelf(expected.View, D, S);
        ASSERT_EQ(display.Bytes, expected.Bytes)
            << "D " << D.Left << "," << D.Top << "," << D.Right << "," << D.Bottom << " S " << S.Left << ","
            << S.Top << "," << S.Right << "," << S.Bottom;
    }
}

// Covers 1 x 1, odd widths, tall and wide shapes, and both 3 and 4 bytes per pixel.
INSTANTIATE_TEST_SUITE_P(Sizes, PixelFamilies,
                         testing::Values(Size{1, 1, 4}, Size{3, 2, 3}, Size{17, 5, 4}, Size{5, 17, 3},
                                         Size{101, 67, 4}, Size{67, 101, 3}, Size{640, 7, 4}),
                         [](const auto& info) {
                             return std::to_string(info.param.W) + "x" + std::to_string(info.param.H) + "_" +
                                    std::to_string(info.param.Bpp * 8) + "bpp";
                         });

} // namespace
} // namespace somnex
