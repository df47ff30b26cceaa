#pragma once
// 8-bit engine text <-> UTF-16 COM text (conversions in TextCodec.h): UTF-8 round-trips unchanged,
// text a Windows host wrote in code page 1252 is read as such.
#include <string>
#include <string_view>

#include "brindlewood/Bstr.h"
#include "platform/text/TextCodec.h"

namespace plat {

// Null gives an empty text, as an empty BSTR does.
std::string BstrToAnsi(const char16_t* text);
// A new BSTR the caller frees; never null except when memory runs out.
BSTR AnsiToBstr(std::string_view text);

} // namespace plat
