#pragma once
// JPEG through libjpeg-turbo's IJG interface.
#include "platform/raster/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace somnex {

// Baseline JPEG of the bitmap with `quality` handed to libjpeg as it is (values below 1 reach
// libjpeg's own lowest quality). An empty bitmap encodes to no bytes.
std::vector<uint8_t> EncodeJpeg(const plat::Bitmap& bmp, int quality);

// What a caller needs of a JPEG. Every size here is of the picture as shown, after its recorded
// orientation.
struct JpegRequest {
    // With libjpeg's DCT scaling, the smallest scale (1/2 .. 1/8) that still covers this size;
    // 0, 0 for the full size.
    int MinWidth = 0, MinHeight = 0;
    // For a picture used at its own size: told the picture's size, answers the part of it that is
    // used. Asked at most once, and only when the decoder can decode just a part.
    std::function<plat::Rect(int width, int height)> Used;
};

// The picture (turned as its orientation says), or just the part that `Used` answered when it
// was asked and that part is smaller than the picture. A part outside the picture is clipped to
// it.
plat::Bitmap DecodeJpegFor(const uint8_t* data, size_t size, const std::string& what,
                           const JpegRequest& request);

// Decodes with libjpeg's DCT scaling when the picture is at least twice `minWidth` x `minHeight`:
// the result is the smallest scale (1/2 .. 1/8) that still covers that size. 0, 0 decodes at
// full size.
plat::Bitmap DecodeJpegScaled(const uint8_t* data, size_t size, const std::string& what, int minWidth,
                              int minHeight);

// Reads a JPEG's header from the file's current position and raises EngineError naming `what`
// when it is not a JPEG or its size is out of bounds; the picture's data is not decoded.
void CheckJpegHeader(std::FILE* file, const std::string& what);

} // namespace somnex
