// The SWF check never reads outside its input, and a movie it accepts is one it recognises.
#include "platform/movie/SwfFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const plat::SwfInfo info = plat::CheckSwf(bytes);
    if (info.Problem.empty() && (!plat::LooksLikeSwf(bytes) || info.DeclaredSize > plat::kMaxSwfSize)) std::abort();
    return 0;
}
