/*
 * Builds the list of rectangle copies that draws one frame of the copy-based effects; nothing is
 * drawn here. RectCopySteps knows numbers 1 to 57 and PushSteps 128 to 135, and each returns an
 * empty list for any other number. RunCopySteps carries out the steps in list order, and Copy
 * steps go through StretchCopy, which clips to both pictures, so rectangles reaching past the
 * picture are expected. Numbers 18 to 34 repeat 1 to 17 vertically, with Y and H in place of X and
 * W.
 */
#include "engine/transitions/effects/Families.h"

#include <algorithm>

namespace somnex {

namespace {

using K = CopyStep::Kind;

// Image part s stretched onto display part d; Same below copies a part at its own size and place.
CopyStep C(plat::Rect d, plat::Rect s) {
    return {K::Copy, d, s};
}
CopyStep Same(plat::Rect r) {
    return {K::Copy, r, r};
}

// Where the curl of an unroll ends: half the revealed part at first, a tenth of the side in the
// middle of the run, half of what remains near the end.
int32_t CurlEnd(int32_t x, int32_t side) {
    // With side 100: x = 10 gives 15, x = 50 gives 60, and x = 90, within a fifth of the end,
    // gives 95.
    if (x < side / 5) return x + x / 2;
    if (x + side / 5 > side) return x + (side - x) / 2;
    return x + side / 10;
}

// The same curl seen from the far edge, where d is the edge of the laid-down part.
int32_t CurlStart(int32_t x, int32_t d, int32_t side) {
    // With side 100 and d = 100 - x: x = 10 gives 85, x = 50 gives 40, x = 90 gives 5.
    if (x < side / 5) return d - x / 2;
    if (d < side / 5) return d - d / 2;
    return d - side / 10;
}

} // namespace

std::vector<CopyStep> RectCopySteps(int32_t n, const Extents& e) {
    const int32_t W = e.W, H = e.H, X = e.X, Y = e.Y, E = e.E;
    const plat::Rect full{0, 0, W, H};
    const plat::Rect midH{(W - X) / 2, 0, (W + X) / 2, H};
    const plat::Rect midV{0, (H - Y) / 2, W, (H + Y) / 2};
    const plat::Rect centre{(W - X) / 2, (H - Y) / 2, (W + X) / 2, (H + Y) / 2};
    switch (n) {
    case 1:
        // A full source squeezes the whole image into D; a D as wide as the picture, as in 3,
        // keeps the image at its own size and lets the part past W be clipped.
        return {C({W - X, 0, W, H}, full)};
    case 2:
        return {C({0, 0, X, H}, full)};
    case 3:
        return {C({W - X, 0, 2 * W - X, H}, full)};
    case 4:
        return {C({X - W, 0, X, H}, full)};
    case 5:
        return {Same({0, 0, X, H})};
    case 6:
        return {Same({W - X, 0, W, H})};
    case 7:
        // The left X columns are stretched across 2W - X columns, of which only 0..W-1 show: with
        // W = 100 and X = 40 the display holds source columns 0 to 24.
        return {C({0, 0, 2 * W - X, H}, {0, 0, X, H})};
    case 8:
        return {C({X - W, 0, W, H}, {W - X, 0, W, H})};
    case 9:
        return {C({X - W, 0, 2 * W - X, H}, midH)};
    case 10:
        return {C(midH, full)};
    case 11:
        return {Same(midH)};
    case 12:
        // The +1 makes the halves overlap: with W = 101 and X = 100 they cover 0..50 and 50..100,
        // where without it column 50 would be left out.
        return {Same({0, 0, X / 2 + 1, H}), Same({W - X / 2 - 1, 0, W, H})};
    case 13:
        return {C({0, 0, X / 2 + 1, H}, {0, 0, W / 2 + 1, H}), C({W - X / 2 - 1, 0, W, H}, {W / 2, 0, W, H})};
    case 14: {
        int32_t R = CurlEnd(X, W);
        // The image strip just beyond R, as wide as X..R, is drawn flipped into X..R, and the
        // image up to X stays in place.
        return {{K::MirrorH, {X, 0, R, H}, {R, 0, 2 * R - X, H}}, Same({0, 0, X, H})};
    }
    case 15: {
        int32_t D = W - X, L = CurlStart(X, D, W);
        return {{K::MirrorH, {L, 0, D, H}, {2 * L - D, 0, L, H}}, Same({D, 0, W, H})};
    }
    case 16:
        // E == 0 skips the band, whose width W / E would divide by zero; with W = 100, E = 4 and X
        // = 30, image columns 30..54 are stretched over display 30..99.
        if (E == 0) return {Same({0, 0, X, H})};
        return {Same({0, 0, X, H}), C({X, 0, W, H}, {X, 0, std::min(W / E + X, W), H})};
    case 17:
        if (E == 0) return {Same({W - X, 0, W, H})};
        return {Same({W - X, 0, W, H}), C({0, 0, W - X, H}, {std::max(W - X - W / E, 0), 0, W - X, H})};
    case 18:
        return {C({0, H - Y, W, H}, full)};
    case 19:
        return {C({0, 0, W, Y}, full)};
    case 20:
        return {C({0, H - Y, W, 2 * H - Y}, full)};
    case 21:
        return {C({0, Y - H, W, Y}, full)};
    case 22:
        return {Same({0, 0, W, Y})};
    case 23:
        return {Same({0, H - Y, W, H})};
    case 24:
        return {C({0, 0, W, 2 * H - Y}, {0, 0, W, Y})};
    case 25:
        return {C({0, Y - H, W, H}, {0, H - Y, W, H})};
    case 26:
        return {C({0, Y - H, W, 2 * H - Y}, midV)};
    case 27:
        return {C(midV, full)};
    case 28:
        return {Same(midV)};
    case 29:
        return {Same({0, 0, W, Y / 2 + 1}), Same({0, H - Y / 2 - 1, W, H})};
    case 30:
        return {C({0, 0, W, Y / 2 + 1}, {0, 0, W, H / 2 + 1}), C({0, H - Y / 2 - 1, W, H}, {0, H / 2, W, H})};
    case 31: {
        int32_t R = CurlEnd(Y, H);
        return {{K::MirrorV, {0, Y, W, R}, {0, R, W, 2 * R - Y}}, Same({0, 0, W, Y})};
    }
    case 32: {
        int32_t D = H - Y, T = CurlStart(Y, D, H);
        return {{K::MirrorV, {0, T, W, D}, {0, 2 * T - D, W, T}}, Same({0, D, W, H})};
    }
    case 33:
        if (E == 0) return {Same({0, 0, W, Y})};
        return {Same({0, 0, W, Y}), C({0, Y, W, H}, {0, Y, W, std::min(H / E + Y, H)})};
    case 34:
        if (E == 0) return {Same({0, H - Y, W, H})};
        return {Same({0, H - Y, W, H}), C({0, 0, W, H - Y}, {0, std::max(H - Y - H / E, 0), W, H - Y})};
    case 35:
        // 35 to 38 squeeze the whole image into an X by Y corner; 39 to 42 move it in at its own
        // size from a corner.
        return {C({W - X, H - Y, W, H}, full)};
    case 36:
        return {C({W - X, 0, W, Y}, full)};
    case 37:
        return {C({0, 0, X, Y}, full)};
    case 38:
        return {C({0, H - Y, X, H}, full)};
    case 39:
        return {C({W - X, H - Y, 2 * W - X, 2 * H - Y}, full)};
    case 40:
        return {C({W - X, Y - H, 2 * W - X, Y}, full)};
    case 41:
        return {C({X - W, Y - H, X, Y}, full)};
    case 42:
        return {C({X - W, H - Y, X, 2 * H - Y}, full)};
    case 43:
        return {Same({0, 0, X, Y})};
    case 44:
        return {Same({0, H - Y, X, H})};
    case 45:
        return {Same({W - X, H - Y, W, H})};
    case 46:
        return {Same({W - X, 0, W, Y})};
    case 47:
        // 47 to 50 stretch an X by Y corner of the image over 2W - X by 2H - Y, the two-axis form
        // of 7 and 8.
        return {C({0, 0, 2 * W - X, 2 * H - Y}, {0, 0, X, Y})};
    case 48:
        return {C({0, Y - H, 2 * W - X, H}, {0, H - Y, X, H})};
    case 49:
        return {C({X - W, Y - H, W, H}, {W - X, H - Y, W, H})};
    case 50:
        return {C({X - W, 0, W, 2 * H - Y}, {W - X, 0, W, Y})};
    case 51:
        return {C({X - W, Y - H, 2 * W - X, 2 * H - Y}, centre)};
    case 52:
        return {C(centre, full)};
    case 53:
        return {Same(centre)};
    case 54:
        // Four edge strips, half of X or Y thick each, so the untouched part is a centred
        // rectangle.
        return {Same({0, 0, W, Y / 2}), Same({0, H - Y / 2, W, H}), Same({0, 0, X / 2, H}),
                Same({W - X / 2, 0, W, H})};
    case 55:
        return {Same({0, 0, X / 2 + 1, Y / 2 + 1}), Same({0, H - Y / 2 - 1, X / 2 + 1, H}),
                Same({W - X / 2 - 1, H - Y / 2 - 1, W, H}), Same({W - X / 2 - 1, 0, W, Y / 2 + 1})};
    case 56:
        return {C({0, 0, X / 2 + 1, Y / 2 + 1}, {0, 0, W / 2 + 1, H / 2 + 1}),
                C({0, H - Y / 2, X / 2 + 1, H}, {0, H / 2 + 1, W / 2 + 1, H}),
                C({W - X / 2, H - Y / 2, W, H}, {W / 2 + 1, H / 2 + 1, W, H}),
                C({W - X / 2, 0, W, Y / 2 + 1}, {W / 2 + 1, 0, W, H / 2 + 1})};
    case 57:
        // Each quadrant keeps about its own size and moves along one axis: top-left from the left,
        // top-right from the top, bottom-right from the right, bottom-left from the bottom.
        return {C({(X - W) / 2, 0, X / 2 + 1, H / 2 + 1}, {0, 0, W / 2 + 1, H / 2 + 1}),
                C({W / 2 - 1, (Y - H) / 2, W, Y / 2 + 1}, {W / 2 - 1, 0, W, H / 2 + 1}),
                C({W - X / 2, H / 2 - 1, (W - X) / 2 + W, H}, {W / 2 + 1, H / 2 - 1, W, H}),
                C({0, H - Y / 2, W / 2 + 1, (H - Y) / 2 + H}, {0, H / 2 + 1, W / 2 + 1, H})};
    default:
        return {};
    }
}

// A Self step first moves or squeezes what the display already shows; a copy of the image then
// fills the strip it left.
std::vector<CopyStep> PushSteps(int32_t n, const Extents& e) {
    const int32_t W = e.W, H = e.H, X = e.X, Y = e.Y;
    const plat::Rect full{0, 0, W, H};
    auto self = [](plat::Rect d, plat::Rect s) { return CopyStep{K::Self, d, s}; };
    switch (n) {
    case 128:
        // The Self step must come first: it reads 0..W-X, which the copy then overwrites at 0..X,
        // and in the other order the new strip would be pushed along too.
        return {self({X, 0, W, H}, {0, 0, W - X, H}), C({0, 0, X, H}, {W - X, 0, W, H})};
    case 129:
        return {self({0, 0, W - X, H}, {X, 0, W, H}), C({W - X, 0, W, H}, {0, 0, X, H})};
    case 130:
        // Here the whole display is squeezed into X..W instead of shifted, with the image's right
        // X columns at the left.
        return {self({X, 0, W, H}, full), C({0, 0, X, H}, {W - X, 0, W, H})};
    case 131:
        return {self({0, 0, W - X, H}, full), C({W - X, 0, W, H}, {0, 0, X, H})};
    case 132:
        return {self({0, Y, W, H}, {0, 0, W, H - Y}), C({0, 0, W, Y}, {0, H - Y, W, H})};
    case 133:
        return {self({0, 0, W, H - Y}, {0, Y, W, H}), C({0, H - Y, W, H}, {0, 0, W, Y})};
    case 134:
        return {self({0, Y, W, H}, full), C({0, 0, W, Y}, {0, H - Y, W, H})};
    case 135:
        return {self({0, 0, W, H - Y}, full), C({0, H - Y, W, H}, {0, 0, W, Y})};
    default:
        return {};
    }
}

} // namespace somnex
