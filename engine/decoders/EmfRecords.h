/*
 * Holds the record type numbers, mapping modes and drawing constants that metafile records are
 * compared against. It also has small helpers that turn raw little-endian fields from a
 * `ByteReader` into colours, floats and signed integers, plus clamps that keep coordinates within
 * ±`Far`.
 */
#pragma once
// The record numbers and constants of enhanced metafiles, and the readers of their fields.
#include "engine/decoders/ByteReader.h"

#include "platform/raster/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace somnex::emf {

constexpr uint32_t EmfSignature = 0x464D4520; // " EMF"

// These are the values of a record's type field, and only the listed types are named.
enum Record : uint32_t {
    EmrHeader = 1,
    EmrPolyBezier = 2,
    EmrPolygon = 3,
    EmrPolyline = 4,
    EmrPolyBezierTo = 5,
    EmrPolylineTo = 6,
    EmrPolyPolyline = 7,
    EmrPolyPolygon = 8,
    EmrSetWindowExtEx = 9,
    EmrSetWindowOrgEx = 10,
    EmrSetViewportExtEx = 11,
    EmrSetViewportOrgEx = 12,
    EmrEof = 14,
    EmrSetPixelV = 15,
    EmrSetMapMode = 17,
    EmrSetBkMode = 18,
    EmrSetPolyFillMode = 19,
    EmrMoveToEx = 27,
    EmrExcludeClipRect = 29,
    EmrIntersectClipRect = 30,
    EmrScaleViewportExtEx = 31,
    EmrScaleWindowExtEx = 32,
    EmrSaveDc = 33,
    EmrRestoreDc = 34,
    EmrSetWorldTransform = 35,
    EmrModifyWorldTransform = 36,
    EmrSelectObject = 37,
    EmrCreatePen = 38,
    EmrCreateBrushIndirect = 39,
    EmrDeleteObject = 40,
    EmrEllipse = 42,
    EmrRectangle = 43,
    EmrRoundRect = 44,
    EmrLineTo = 54,
    EmrBeginPath = 59,
    EmrEndPath = 60,
    EmrCloseFigure = 61,
    EmrFillPath = 62,
    EmrStrokeAndFillPath = 63,
    EmrStrokePath = 64,
    EmrSelectClipPath = 67,
    EmrAbortPath = 68,
    EmrExtSelectClipRgn = 75,
    EmrBitBlt = 76,
    EmrStretchBlt = 77,
    EmrStretchDiBits = 81,
    EmrPolyBezier16 = 85,
    EmrPolygon16 = 86,
    EmrPolyline16 = 87,
    EmrPolyBezierTo16 = 88,
    EmrPolylineTo16 = 89,
    EmrPolyPolyline16 = 90,
    EmrPolyPolygon16 = 91,
    EmrExtCreatePen = 95,
};

// `MmText` is 1 and each later mode counts up by one, so `MmAnisotropic` is 8.
enum MapMode {
    MmText = 1,
    MmLoMetric,
    MmHiMetric,
    MmLoEnglish,
    MmHiEnglish,
    MmTwips,
    MmIsotropic,
    MmAnisotropic
};

// Only the top bit is set.
constexpr uint32_t StockObject = 0x80000000;
constexpr int PsNull = 5;
constexpr uint32_t PsGeometric = 0x00010000;
constexpr uint32_t BsNull = 1;
constexpr int Transparent = 1;
constexpr int Winding = 2;
// Region combine modes, numbered 1 through 5.
constexpr int RgnAnd = 1, RgnOr = 2, RgnXor = 3, RgnDiff = 4, RgnCopy = 5;

// Raster operations with a source, and the ones that only paint.
constexpr uint32_t SrcCopy = 0x00CC0020, SrcAnd = 0x008800C6, SrcPaint = 0x00EE0086, SrcInvert = 0x00660046,
                   NotSrcCopy = 0x00330008;
constexpr uint32_t PatCopy = 0x00F00021, Blackness = 0x00000042, Whiteness = 0x00FF0062,
                   DstInvert = 0x00550009;

// Device coordinates never get further than this outside the bitmap before they are clipped.
constexpr double Far = 1e8;

// The low byte is red, the next is green and the third is blue, and the top byte is ignored. For
// example, 0x000000FF is pure red.
inline plat::Color ColorRef(uint32_t c) {
    return plat::MakeColor(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
}

// `v == v` is false only for NaN, which becomes 0. Infinities and huge values are clamped to
// ±`Far`.
inline double Finite(double v) {
    if (!(v == v)) return 0;
    return std::clamp(v, -Far, Far);
}

// Clamping first keeps the rounded value inside the range of `int`.
inline int Round(double v) {
    return int(std::lround(std::clamp(v, -Far, Far)));
}

// Copies the raw bits into a float with `memcpy`, which reads them as an IEEE single.
inline float F32(ByteReader& in) {
    const uint32_t bits = in.U32LE();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// The conversion reinterprets the bits as two's complement, so 0xFFFFFFFF reads as -1.
inline int32_t I32(ByteReader& in) {
    return int32_t(in.U32LE());
}

// As with `I32`, 0xFFFF reads as -1.
inline int16_t I16(ByteReader& in) {
    return int16_t(in.U16LE());
}

} // namespace somnex::emf
