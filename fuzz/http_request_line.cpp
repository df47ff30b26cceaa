// A request path the movie server accepts is absolute and never names a parent folder.
#include "platform/movie/HttpRequestLine.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = plat::GetRequestPath(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!path) return 0;
    if (path->empty() || (*path)[0] != '/' || path->find('\0') != std::string::npos) std::abort();
    if (("/" + *path + "/").find("/../") != std::string::npos) std::abort();
    return 0;
}
