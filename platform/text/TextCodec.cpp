/*
 * Converts between 8-bit text and UTF-16, choosing per text. A text that IsUtf8 accepts is decoded
 * as UTF-8; anything else is decoded byte by byte as code page 1252. SequenceAt is the one
 * validator, used by IsUtf8, by the decoder and by the cutting functions, and EncodeUtf8 writes
 * code points back out. WideToAnsi always produces UTF-8. CutBytes and CutCharacters shorten a
 * text without splitting a UTF-8 sequence, and cut plain bytes when it is not UTF-8.
 */
#include "platform/text/TextCodec.h"

namespace plat {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Code page 1252 at 0x80 to 0x9F; the five bytes it leaves undefined map to the C1 controls of
// the same value, as the Windows conversion does, so they too come back unchanged.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Length of the well-formed UTF-8 sequence at text[i], 0 when there is none.
size_t SequenceAt(std::string_view text, size_t i, char32_t& cp) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    // i must be below text.size(). The lead byte gives the number of continuation bytes and the
    // smallest code point that needs that many. A stray continuation byte, or a lead byte from
    // 0xF8 up, gives 0.
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t extra;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0)
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    else if ((b0 & 0xF0) == 0xE0)
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    else if ((b0 & 0xF8) == 0xF0)
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    else
        return 0;
    // Fewer than extra bytes left after the lead byte means a truncated sequence.
    if (text.size() - i <= extra) return 0;
    for (size_t k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (b & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past U+10FFFF. C3 A9 decodes to 0xE9 and
    // returns 2, while C0 80 decodes to 0, below its 0x80 minimum, and returns 0.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return extra + 1;
}

// cp must be at most 0x10FFFF. The branch writes one to four bytes according to the code point's
// range.
void EncodeUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
} // namespace

bool IsUtf8(std::string_view text) {
    char32_t cp;
    for (size_t i = 0; i < text.size();) {
        const size_t n = SequenceAt(text, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::u16string AnsiToWide(std::string_view text) {
    std::u16string out;
    // A UTF-16 text never has more units than the UTF-8 text has bytes, so this reserve covers
    // both paths.
    out.reserve(text.size());
    // One malformed sequence anywhere sends the whole text down the code page path, so a text is
    // never decoded half one way and half the other.
    if (!IsUtf8(text)) {
        for (const char c : text) {
            const auto b = static_cast<unsigned char>(c);
            // Only bytes 0x80 to 0x9F use the table, at b - 0x80; every other byte becomes the
            // code point of the same value.
            out += b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : static_cast<char16_t>(b);
        }
        return out;
    }
    char32_t cp = 0;
    for (size_t i = 0; i < text.size();) {
        // SequenceAt cannot return 0 here, since IsUtf8 accepted the whole text, so i always
        // advances.
        i += SequenceAt(text, i, cp);
        // Code points past U+FFFF become a surrogate pair. For example, 0x1F600 minus 0x10000 is
        // 0xF600, giving 0xD83D and then 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 | cp >> 10);
            out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string WideToAnsi(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Reverses the split: 0xD83D then 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement; // an unpaired surrogate has no 8-bit form
        }
        EncodeUtf8(cp, out);
    }
    return out;
}

std::string_view CutBytes(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t end = maxBytes;
    if (IsUtf8(text))
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string_view CutCharacters(std::string_view text, size_t count) {
    // A text of no more bytes than count cannot hold more characters than count.
    if (text.size() <= count) return text;
    if (!IsUtf8(text)) return text.substr(0, count);
    char32_t cp;
    size_t i = 0;
    // Advances one whole sequence per character; 61 C3 A9 with count 1 gives its first byte only.
    for (size_t n = 0; n < count && i < text.size(); ++n) i += SequenceAt(text, i, cp);
    return text.substr(0, i);
}

} // namespace plat
