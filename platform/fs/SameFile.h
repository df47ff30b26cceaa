#pragma once
#include <string>

namespace plat {

// Whether two paths name the same file: the same file system object when both exist (links and
// hard links included), otherwise the same absolute path.
bool SameFile(const std::string& a, const std::string& b);

} // namespace plat
