/*
 * Converts between 8-bit engine text and BSTRs through TextCodec, taking a BSTR's length from
 * SysStringLen rather than a terminator.
 */
#include "platform/text/AnsiText.h"

namespace plat {

std::string BstrToAnsi(const char16_t* text) {
    if (!text) return {};
    return WideToAnsi(std::u16string_view(text, SysStringLen(text)));
}

BSTR AnsiToBstr(std::string_view text) {
    std::u16string wide = AnsiToWide(text);
    return SysAllocStringLen(wide.data(), static_cast<uint32_t>(wide.size()));
}

} // namespace plat
