// Typed font and colour texts come from project files too: a text is refused with
// std::invalid_argument or turned into a font text that reads back as itself.
#include "shared/ini/FontText.h"
#include "shared/ini/TypedText.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        somnex::ParseTypedColour(text, "colour");
    } catch (const std::invalid_argument&) {
    }
    std::string font;
    try {
        font = somnex::ParseTypedFont(text, "font");
    } catch (const std::invalid_argument&) {
        return 0;
    }
    if (font.empty()) return 0;
    if (somnex::ParseTypedFont(font, "again") != font) std::abort();
    somnex::TFontInfo read;
    somnex::TextToFont(font, read);
    if (somnex::FontToText(read) != font) std::abort();
    return 0;
}
