#pragma once
// PNG files of the picture commands, which appear whole or not at all.
#include "platform/raster/Bitmap.h"

#include <string>

namespace host::pictures {

// Writes through a temporary file beside `path` renamed into place, so a failed write leaves
// neither a partial file nor the temporary. Raises std::runtime_error naming the file.
void WritePng(const plat::Bitmap& bitmap, const std::string& path);

} // namespace host::pictures
