/*
 * Turns colour and font texts as a person types them into the values the INI code stores, and
 * raises std::invalid_argument with a message that starts with the caller's `what`. A colour is
 * read as #RRGGBB hex, then as a name through TryTextToColor, then as that name with "cl" put in
 * front. A font text is split at its top-level commas into name, size, optional styles and
 * optional colour. The colour part goes back through ParseTypedColour. Without a colour part, the
 * colour is taken from the `current` font text through TextToFont, and the result is written with
 * FontToText.
 */
#include "shared/ini/TypedText.h"

#include "shared/ini/ColorText.h"
#include "shared/ini/FontText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <vector>

namespace somnex {

namespace {

// Compares case-insensitively and only for equal lengths; the cast to unsigned char keeps
// std::tolower defined for bytes above 127.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Strips only spaces and tabs, so "  ab\t" gives b=2, e=3 and returns "ab"; an all-blank text
// returns "".
std::string Trim(const std::string& text) {
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = text.find_last_not_of(" \t");
    return text.substr(b, e - b + 1);
}

// Succeeds only when the whole text is one integer: "24" passes, while "24px" stops early and ""
// fails. A value too large for int64_t fails through the error code, and a leading '+' or blank is
// refused by std::from_chars.
bool WholeNumber(const std::string& text, int64_t& value) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && p == end;
}

} // namespace

// Tries hex, then the plain name, then the name with "cl" in front, in that order; anything left
// raises.
int32_t ParseTypedColour(const std::string& raw, const std::string& what) {
    std::string text = Trim(raw);
    // Needs exactly '#' plus six hex digits, so "#12345" or "#1234567" fall through to the name
    // lookups instead.
    if (text.size() == 7 && text[0] == '#' &&
        std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isxdigit(c); })) {
        // Example: "#1A2B3C" gives bytes 0x1A, 0x2B and 0x3C, packed as 0x3C2B1A.
        auto byte = [&](size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16); };
        // Project colours keep red in the low byte.
        return byte(1) | byte(3) << 8 | byte(5) << 16;
    }
    TColor colour = 0;
    if (TryTextToColor(text, colour)) return colour;
    // This lets "red" be tried as "clred"; an empty text skips this second lookup and goes on to
    // the error.
    if (!text.empty() && TryTextToColor("cl" + text, colour)) return colour;
    throw std::invalid_argument(what + ": '" + raw +
                                "' is not a colour (#RRGGBB, a name such as red or clRed, or "
                                "a decimal number)");
}

std::string ParseTypedFont(const std::string& raw, const std::string& what, const std::string& current) {
    std::string text = Trim(raw);
    // An empty or blank font text means no font and is returned as "" without any checks.
    if (text.empty()) return "";
    // Parts at the commas outside brackets and quotation marks.
    std::vector<std::string> parts(1);
    bool quoted = false;
    int depth = 0;
    // A quote toggles quoting, and brackets outside quotes nest. Only a comma outside both starts
    // a new part, so 'Arial, 24, [fsBold, fsItalic]' gives three parts and keeps the style list
    // whole.
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '[') ++depth;
        if (!quoted && c == ']') --depth;
        if (c == ',' && !quoted && depth == 0)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    for (std::string& p : parts) p = Trim(p);
    const std::string bad =
        what + ": '" + raw + "' is not a font (for example \"Arial, 24, [fsBold], [clYellow]\")";
    // Name and size are required and there are at most four parts, so "Arial" alone or a fifth
    // part is refused.
    if (parts.size() < 2 || parts.size() > 4) throw std::invalid_argument(bad);
    // Removes one pair of enclosing marks only when both ends match, so "[clYellow]" becomes
    // "clYellow" and an unbracketed text is kept as it is.
    auto unwrap = [](std::string p, char open, char close) {
        if (p.size() >= 2 && p.front() == open && p.back() == close) p = p.substr(1, p.size() - 2);
        return p;
    };
    TFontInfo font;
    font.Name = unwrap(parts[0], '"', '"');
    // The engine reads a font text by the positions of its commas and brackets.
    if (font.Name.empty() || font.Name.find_first_of("\",[]") != std::string::npos)
        throw std::invalid_argument(bad);
    int64_t size = 0;
    // Parsing into int64_t lets the 1–1000 range check run before the narrowing cast, so a large
    // number cannot wrap.
    if (!WholeNumber(parts[1], size) || size < 1 || size > 1000)
        throw std::invalid_argument(what + ": the font size '" + parts[1] +
                                    "' is not a number from 1 to 1000");
    font.Size = static_cast<int32_t>(size);
    if (parts.size() > 2) {
        std::string styles = unwrap(parts[2], '[', ']');
        // Separators '|', ',' and ' ' are treated alike, so "[fsBold|fsItalic]" and "[fsBold,
        // fsItalic]" both give the tokens fsBold and fsItalic.
        std::replace_if(
            styles.begin(), styles.end(), [](char c) { return c == '|' || c == ','; }, ' ');
        size_t at = 0;
        while ((at = styles.find_first_not_of(' ', at)) != std::string::npos) {
            // find returns npos for the last token, and min clamps it to the text's end.
            size_t end = std::min(styles.find(' ', at), styles.size());
            std::string s = styles.substr(at, end - at);
            at = end;
            // The "fs" prefix is dropped only when something follows it, so a bare "fs" reaches
            // the error. Repeated styles just set the same flag again, and "[]" sets none.
            if (s.size() > 2 && SameText(s.substr(0, 2), "fs")) s = s.substr(2);
            if (SameText(s, "bold"))
                font.Bold = true;
            else if (SameText(s, "italic"))
                font.Italic = true;
            else if (SameText(s, "underline"))
                font.Underline = true;
            else if (SameText(s, "strikeout"))
                font.StrikeOut = true;
            else
                throw std::invalid_argument(what + ": '" + s +
                                            "' is not a font style (bold, italic, underline, "
                                            "strikeout)");
        }
    }
    if (parts.size() > 3) {
        // The colour part is checked with the same `what`, so its error names the same setting.
        font.Color = ParseTypedColour(unwrap(parts[3], '[', ']'), what);
    } else if (!current.empty()) {
        // Only the colour is taken from the earlier font; its name, size and styles are replaced
        // by the typed ones.
        TFontInfo before;
        TextToFont(current, before);
        font.Color = before.Color;
    }
    // Always with the colour: a font text without one is read back without its styles.
    return FontToText(font, true);
}

} // namespace somnex
