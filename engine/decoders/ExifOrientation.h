#pragma once
// The orientation a camera recorded for a picture (TIFF tag 274, in a JPEG's Exif segment or a TIFF
// file's own directory), and turning decoded pixels the way it says.
#include "platform/raster/Bitmap.h"

#include <cstddef>
#include <cstdint>

namespace somnex {

// 1 as stored; 2 mirrored; 3 turned half way; 4 flipped; 5 mirrored along the main diagonal;
// 6 stored turned a quarter anticlockwise (shown turned clockwise); 7 mirrored along the other
// diagonal; 8 stored turned a quarter clockwise.
constexpr int OrientationAsStored = 1;

// The orientation in the body of an APP1 segment (starting with "Exif\0\0"); 1 when there is
// none, or it is damaged or out of range.
int ExifOrientation(const uint8_t* app1, size_t size);

// Whether the picture shows with width and height exchanged.
inline bool SwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

// The picture as it is meant to be seen.
plat::Bitmap Orient(const plat::Bitmap& stored, int orientation);

} // namespace somnex
