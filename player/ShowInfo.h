#pragma once
// What --info prints: the show's name, author, counts, build size and every setting.
#include "player/PackageShow.h"

#include <string>

namespace player {

std::string DescribeShow(const PackageShow& Show);

} // namespace player
