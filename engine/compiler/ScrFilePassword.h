#pragma once
// The password of the parameter database and of every media library of a package.

namespace somnex {

inline constexpr const char* kScrFilePassword = "TORVALQUINE";

} // namespace somnex
