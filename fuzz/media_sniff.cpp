#include "platform/media/MediaSniff.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto format = plat::SniffMediaHeader(data, size);
    auto music = plat::CheckMediaHeader(data, size, plat::MediaUse::Music);
    // A slot's verdict and the format must agree, and a refusal always says why.
    if (music.ok != (format && format->audio)) std::abort();
    if (!music.ok && music.reason.empty()) std::abort();
    return 0;
}
