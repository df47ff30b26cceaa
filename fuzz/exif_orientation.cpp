// Hostile input for the Exif orientation reader: any bytes give an orientation of 1 to 8.
#include "engine/decoders/ExifOrientation.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int o = somnex::ExifOrientation(data, size);
    if (o < 1 || o > 8) std::abort();
    return 0;
}
