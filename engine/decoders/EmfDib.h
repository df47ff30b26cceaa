#pragma once
// Device-independent bitmaps inside metafile records.
#include "platform/raster/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace somnex {

// A device-independent bitmap held in record `rec`: header, colour table, then bottom-up rows
// (top-down for a negative height). Nothing comes back for the layouts left out.
// `charge` is told the pixels before they are decoded.
std::optional<plat::Bitmap> ReadEmfDib(const uint8_t* rec, size_t recSize, uint32_t offBmi, uint32_t cbBmi,
                                       uint32_t offBits, uint32_t cbBits, bool& bottomUp,
                                       const std::string& what, const std::function<void(int64_t)>& charge);

} // namespace somnex
