#include "platform/text/AnsiText.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* name;
    std::string ansi;
    std::u16string wide;
};

class TextRoundTrip : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextRoundTrip, ConvertsBothWaysWithoutLoss) {
    EXPECT_EQ(plat::AnsiToWide(GetParam().ansi), GetParam().wide);
    EXPECT_EQ(plat::WideToAnsi(GetParam().wide), GetParam().ansi);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextRoundTrip,
    ::testing::Values(TextCase{"empty", "", u""}, TextCase{"ascii", "C:\\Shows\\Sea\\", u"C:\\Shows\\Sea\\"},
                      TextCase{"latin", "Caf\xC3\xA9", u"Caf\u00E9"},
                      TextCase{"cjk", "\xE6\xB5\xB7", u"\u6D77"},
                      TextCase{"astral", "\xF0\x9F\x8C\x8A", u"\U0001F30A"},
                      TextCase{"embedded_zero", std::string("a\0b", 3), std::u16string(u"a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// Text that is not well-formed UTF-8 was written by a Windows host in code page 1252: every byte
// is read as that code page's character, so nothing turns into a replacement character.
class WindowsText : public ::testing::TestWithParam<TextCase> {};

TEST_P(WindowsText, ReadsAsCodePage1252) {
    EXPECT_FALSE(plat::IsUtf8(GetParam().ansi));
    EXPECT_EQ(plat::AnsiToWide(GetParam().ansi), GetParam().wide);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsText,
    ::testing::Values(TextCase{"cafe_copyright", "Caf\xE9 \xA9", u"Caf\u00E9 \u00A9"},
                      TextCase{"euro_and_quotes", "\x80 \x93x\x94", u"\u20AC \u201Cx\u201D"},
                      TextCase{"undefined_bytes_are_c1", "\x81\x8D\x8F\x90\x9D",
                               u"\u0081\u008D\u008F\u0090\u009D"},
                      TextCase{"one_bad_byte_decides_the_whole_text", "\xC3\xA9\xE9", u"\u00C3\u00A9\u00E9"},
                      TextCase{"truncated_sequence", "\xE6\xB5", u"\u00E6\u00B5"},
                      TextCase{"overlong", "\xC0\xAF", u"\u00C0\u00AF"},
                      TextCase{"surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},
                      TextCase{"beyond_unicode", "\xF4\x90\x80\x80", u"\u00F4\u0090\u20AC\u20AC"},
                      TextCase{"y_diaeresis", "\xFF", u"\u00FF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Text, WindowsTextIsWrittenBackAsUtf8) {
    EXPECT_EQ(plat::WideToAnsi(plat::AnsiToWide("Caf\xE9 \x80")), "Caf\xC3\xA9 \xE2\x82\xAC");
}

struct CutCase {
    const char* name;
    std::string text;
    size_t limit;
    std::string bytes;      // CutBytes(text, limit)
    std::string characters; // CutCharacters(text, limit)
};

class TextCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(TextCut, NeverSplitsACharacter) {
    EXPECT_EQ(plat::CutBytes(GetParam().text, GetParam().limit), GetParam().bytes);
    EXPECT_EQ(plat::CutCharacters(GetParam().text, GetParam().limit), GetParam().characters);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextCut,
    ::testing::Values(CutCase{"short", "abc", 5, "abc", "abc"}, CutCase{"ascii", "abcdef", 3, "abc", "abc"},
                      CutCase{"two_byte_at_the_edge", "ab\xC3\xA9z", 3, "ab", "ab\xC3\xA9"},
                      CutCase{"four_byte", "\xF0\x9F\x8C\x8A\xF0\x9F\x8C\x8A", 6, "\xF0\x9F\x8C\x8A",
                              "\xF0\x9F\x8C\x8A\xF0\x9F\x8C\x8A"},
                      CutCase{"windows_text_by_bytes", "\xE9\xE9\xE9\xE9", 3, "\xE9\xE9\xE9",
                              "\xE9\xE9\xE9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Text, UnpairedSurrogateHasNoAnsiFormAndIsReplaced) {
    EXPECT_EQ(plat::WideToAnsi(std::u16string(1, u'\xD800') + u"x"), "\xEF\xBF\xBDx");
}

TEST(Bstr, CarriesItsLengthAndAZeroUnit) {
    BSTR s = plat::AnsiToBstr("Sea\xC3\xA9");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), 4u);
    EXPECT_EQ(SysStringByteLen(s), 8u);
    EXPECT_EQ(s[4], 0);
    EXPECT_EQ(plat::BstrToAnsi(s), "Sea\xC3\xA9");
    SysFreeString(s);
}

TEST(Bstr, NullIsTheEmptyText) {
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(plat::BstrToAnsi(nullptr), "");
    SysFreeString(nullptr);
}

TEST(Bstr, KeepsEmbeddedZeros) {
    const char16_t text[] = {u'a', 0, u'b'};
    somnex::BStr s(std::u16string_view(text, 3));
    EXPECT_EQ(s.Length(), 3u);
    EXPECT_EQ(s.View(), std::u16string_view(text, 3));
}

TEST(Bstr, WrapperFreesWhatItHeldBeforeAnOutArgument) {
    somnex::BStr s(u"old");
    BSTR* out = s.Out();
    EXPECT_EQ(*out, nullptr);
    *out = SysAllocString(u"new");
    EXPECT_EQ(s.View(), u"new");
    somnex::BStr moved = std::move(s);
    EXPECT_EQ(s.Get(), nullptr);
    EXPECT_EQ(moved.View(), u"new");
}

} // namespace
