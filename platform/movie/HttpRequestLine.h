#pragma once
// The one request the movie page's loopback server understands: "GET <path> HTTP/1.x".
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The largest request head the server reads.
inline constexpr size_t kMaxRequestHead = 8192;

// The decoded path of a GET request head (query and fragment dropped), or nothing for any other
// request, a path with "..", a NUL or a backslash, or a head that is not complete.
std::optional<std::string> GetRequestPath(std::string_view Head);

} // namespace plat
