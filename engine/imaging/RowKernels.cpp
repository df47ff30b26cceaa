/*
 * Implements the row kernels. BlendRow mixes a picture row with its background row, using either a
 * fixed opacity or one taken from each mask pixel. AverageRow reduces three source rows to one
 * target row of 3 × 3 averages.
 */
#include "engine/imaging/RowKernels.h"

#include "engine/imaging/ImgGeometry.h"

namespace somnex {

uint8_t MaskOpacity(uint8_t r, uint8_t g, uint8_t b) {
    // (200, 100, 100) returns 200 directly; white fails the test, and its luminance rounds to 255.
    if (int32_t(r) - g - b == 0) return r;
    return uint8_t(Nearest(0.30 * r + 0.59 * g + 0.11 * b));
}

void BlendRow(uint8_t* picture, uint8_t* background, const uint8_t* mask, int32_t width, uint8_t opacity,
              bool keyed, const uint8_t key[3]) {
    for (int32_t x = 0; x < width; ++x, picture += 3, background += 3) {
        uint32_t a = opacity;
        if (mask) {
            // The mask pointer advances before the key test, so it stays aligned even past keyed
            // pixels.
            a = MaskOpacity(mask[2], mask[1], mask[0]);
            mask += 3;
        }
        if (keyed && picture[0] == key[0] && picture[1] == key[1] && picture[2] == key[2]) {
            background[0] = picture[0], background[1] = picture[1], background[2] = picture[2];
            continue;
        }
        picture[0] = BlendChannel(background[0], picture[0], a);
        picture[1] = BlendChannel(background[1], picture[1], a);
        picture[2] = BlendChannel(background[2], picture[2], a);
    }
}

void AverageRow(const uint8_t* const rows[3], int32_t rowBytes, const int32_t* offsets, int32_t width,
                uint16_t* sums, uint8_t* target) {
    // The three rows added first, in one pass the compiler vectorises; each average then reads
    // three column sums instead of nine samples.
    const uint8_t *a = rows[0], *b = rows[1], *c = rows[2];
    // A column sum is at most 765, which fits uint16. Three sums reach at most 2295, and a ninth
    // of that fits in a byte.
    for (int32_t i = 0; i < rowBytes; ++i) sums[i] = uint16_t(a[i] + b[i] + c[i]);
    for (int32_t x = 0; x < width; ++x, offsets += 3, target += 3) {
        const uint16_t *p = sums + offsets[0], *q = sums + offsets[1], *r = sums + offsets[2];
        target[0] = uint8_t(uint32_t(p[0] + q[0] + r[0]) / 9);
        target[1] = uint8_t(uint32_t(p[1] + q[1] + r[1]) / 9);
        target[2] = uint8_t(uint32_t(p[2] + q[2] + r[2]) / 9);
    }
}

} // namespace somnex
