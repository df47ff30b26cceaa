#pragma once
// The engine's 8-bit text and UTF-16. Text is written as UTF-8 (the code set of any current Linux);
// text that is not well-formed UTF-8 was written by a Windows host, in code page 1252, and is read
// as such, so no byte of it is lost or replaced.
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

/// True when text is well-formed UTF-8: no overlong forms, surrogates or values past U+10FFFF.
bool IsUtf8(std::string_view text);

/// UTF-8 when the whole text is well-formed UTF-8, else Windows-1252 byte by byte.
std::u16string AnsiToWide(std::string_view text);
/// Always UTF-8; an unpaired surrogate becomes U+FFFD.
std::string WideToAnsi(std::u16string_view text);

/// The longest start of text of at most maxBytes bytes that does not end inside a UTF-8 character.
std::string_view CutBytes(std::string_view text, size_t maxBytes);
/// The first count characters of text: code points of UTF-8 text, bytes of Windows-1252 text.
std::string_view CutCharacters(std::string_view text, size_t count);

} // namespace plat
