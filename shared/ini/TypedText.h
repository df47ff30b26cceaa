#pragma once
// Colour and font texts as people type them (#RRGGBB, red, "Arial, 24, [fsBold], [clYellow]"),
// turned into the forms INI values keep.
#include <cstdint>
#include <string>

namespace somnex {

// "#RRGGBB", a colour name (with or without the "cl" prefix) or an integer; the colour value with
// red in the low byte. Raises std::invalid_argument naming `what`.
int32_t ParseTypedColour(const std::string& text, const std::string& what);
// "Arial, 24, [fsBold], [clYellow]" or the project file's own form; the project file's form out,
// empty for an empty text. A font typed without a colour keeps the colour of `current`.
// Raises std::invalid_argument naming `what`.
std::string ParseTypedFont(const std::string& text, const std::string& what, const std::string& current = "");

} // namespace somnex
