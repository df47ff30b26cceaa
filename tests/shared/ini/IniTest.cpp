/*
 * Tests the INI file class against a real file in a temporary folder, together with the text
 * helpers it relies on. Writes go through TIniFileEx, and the test then checks either the exact
 * bytes on disk or what the matching read returns. The tests cover integer parsing and its
 * fallback to the default, the counted long and base64 values, and the rule that a value which
 * could not be read back whole is refused before the file changes. The remaining tests drive the
 * pure helpers directly: base64, list splitting, <br> conversion, case-blind comparison and colour
 * and font text.
 */
#include "brindlewood/EngineError.h"
#include "shared/ini/Base64.h"
#include "shared/ini/ColorText.h"
#include "shared/ini/FontText.h"
#include "shared/ini/IniFileEx.h"
#include "shared/ini/IniText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace somnex;
using somnex::test::ReadFile;
using somnex::test::TempFolder;
using somnex::test::WriteFile;

namespace {

// dir is declared before ini, so it is constructed first; ini's initializer needs dir / "t.ini".
// Each test gets a new, empty folder.
class IniFileTest : public testing::Test {
protected:
    TempFolder dir;
    TIniFileEx ini{dir / "t.ini"};
};

struct IntegerCase {
    const char* text;
    int32_t expected;
};

// Each case is written as a plain string and read back with ReadInteger.
class ReadIntegerTest : public IniFileTest, public testing::WithParamInterface<IntegerCase> {};

// -77 stands for rejection: a case expecting -77 means the text was not taken as an integer.
TEST_P(ReadIntegerTest, ReadsOrGivesDefault) {
    ini.WriteString("S", "k", GetParam().text);
    EXPECT_EQ(ini.ReadInteger("S", "k", -77), GetParam().expected);
}

// "$FFFFFFFF" fits in 32 bits and reads as -1, but decimal 2147483648 overflows and "$100000000"
// needs 33 bits, so both give the default. A prefix or sign alone, trailing letters and "" also
// give the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadIntegerTest,
    testing::Values(IntegerCase{"31", 31}, IntegerCase{"-31", -31}, IntegerCase{"0x1F", 31},
                    IntegerCase{"0X1f", 31}, IntegerCase{"$1F", 31}, IntegerCase{"$FFFFFFFF", -1},
                    IntegerCase{"2147483647", 2147483647}, IntegerCase{"-2147483648", INT32_MIN},
                    IntegerCase{"2147483648", -77}, IntegerCase{"99999999999999999999", -77},
                    IntegerCase{"$100000000", -77}, IntegerCase{"0x", -77}, IntegerCase{"abc", -77},
                    IntegerCase{"12abc", -77}, IntegerCase{"", -77}, IntegerCase{"-", -77},
                    IntegerCase{"$", -77}));

TEST_F(IniFileTest, ValueKindsRoundTrip) {
    ini.WriteInteger("S", "i", -42);
    ini.WriteBool("S", "t", true);
    ini.WriteBool("S", "f", false);
    ini.WriteString("S", "s", "text");
    // The file uses CRLF line ends and one header for the section, keeps keys in write order and
    // stores bools as 1 and 0.
    EXPECT_EQ(ReadFile(ini.FileName()), "[S]\r\ni=-42\r\nt=1\r\nf=0\r\ns=text\r\n");
    EXPECT_EQ(ini.ReadInteger("S", "i", 0), -42);
    EXPECT_TRUE(ini.ReadBool("S", "t", false));
    EXPECT_FALSE(ini.ReadBool("S", "f", true));
    EXPECT_TRUE(ini.ReadBool("S", "missing", true));
    // Key "i" holds -42, so reading it as a bool gives true.
    EXPECT_TRUE(ini.ReadBool("S", "i", false)); // any non-zero value
    EXPECT_EQ(ini.ReadString("Missing", "s", "dflt"), "dflt");
}

TEST_F(IniFileTest, SectionAndValueExistence) {
    ini.WriteString("S", "Key_Count", "1");
    // Section and key names match regardless of case.
    EXPECT_TRUE(ini.SectionExists("s"));
    EXPECT_TRUE(ini.ValueExists("S", "key_count"));
    // Key names must match whole: "Key" is not found even though "Key_Count" starts with it.
    EXPECT_FALSE(ini.ValueExists("S", "Key"));
    ini.DeleteKey("S", "Key_Count");
    // The header line stays in the file after its last key is deleted; only EraseSection removes
    // it and leaves the file empty.
    EXPECT_FALSE(ini.SectionExists("S")); // a header alone holds no key
    ini.EraseSection("S");
    EXPECT_EQ(ReadFile(ini.FileName()), "");
}

TEST_F(IniFileTest, LongValueOf5000Characters) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += char('a' + i % 26);
    ini.WriteLongString("S", "Long", text);
    EXPECT_EQ(ini.ReadString("S", "Long_Count", ""), "5000");
    EXPECT_EQ(ini.ReadLongString("S", "Long", ""), text);
    // WriteLongString also stores Long_Count. A plain ReadString stops at 2047 characters, so only
    // the counted read returns all 5000.
    EXPECT_EQ(ini.ReadString("S", "Long", ""), text.substr(0, 2047));
}

// Without a _Count key the plain value is returned. Count 4 cuts "abcdefgh" to "abcd". A count
// larger than the value returns the value as stored. With a count but no value, the default is cut
// to the count, so "default" becomes "def". A negative count gives "".
TEST_F(IniFileTest, LongValueCounts) {
    ini.WriteString("S", "Plain", "no count here");
    EXPECT_EQ(ini.ReadLongString("S", "Plain", ""), "no count here");
    EXPECT_EQ(ini.ReadLongString("S", "Missing", "dflt"), "dflt");

    ini.WriteString("S", "Cut_Count", "4");
    ini.WriteString("S", "Cut", "abcdefgh");
    EXPECT_EQ(ini.ReadLongString("S", "Cut", ""), "abcd");

    ini.WriteString("S", "Huge_Count", "2147483647");
    ini.WriteString("S", "Huge", "small");
    EXPECT_EQ(ini.ReadLongString("S", "Huge", ""), "small");

    ini.WriteString("S", "Gone_Count", "3");
    EXPECT_EQ(ini.ReadLongString("S", "Gone", "default"), "def");

    ini.WriteString("S", "Neg_Count", "-5");
    ini.WriteString("S", "Neg", "value");
    EXPECT_EQ(ini.ReadLongString("S", "Neg", "d"), "");
}

// The value is stored encoded, so the CR and LF characters survive in a file whose lines end in
// CRLF.
TEST_F(IniFileTest, Base64ValuesKeepLineBreaks) {
    const std::string readme = "Line one\r\nLine two\r\n\r\nEnd";
    ini.WriteBase64String("Basic", "Readme", readme);
    EXPECT_EQ(ini.ReadBase64String("Basic", "Readme", ""), readme);
    ini.WriteBase64String("Basic", "Empty", "");
    EXPECT_EQ(ReadFile(ini.FileName()).find("Empty_Count=0\r\nEmpty=\r\n") != std::string::npos, true);
    // An empty value is still written, as Empty_Count=0 and an empty Empty, so reading it returns
    // "" and not the default "x".
    EXPECT_EQ(ini.ReadBase64String("Basic", "Empty", "x"), "");
    // Eleven characters take sixteen of base64, as in the read-me example.
    ini.WriteBase64String("Basic", "Eleven", "Hello world");
    // The count is of encoded characters: 11 bytes make ceil(11/3) = 4 groups, and 4 x 4 = 16.
    EXPECT_EQ(ini.ReadString("Basic", "Eleven_Count", ""), "16");
    // A value cut short of its padding still decodes.
    ini.WriteString("Basic", "Short", "SGk");
    // "SGk" is one '=' short of four characters and still decodes; Base64Pad, tested below,
    // completes such a value.
    EXPECT_EQ(ini.ReadBase64String("Basic", "Short", ""), "Hi");
}

TEST_F(IniFileTest, RefusedWriteRaises) {
    TIniFileEx bad(dir / "no-such-folder/t.ini");
    try {
        bad.WriteString("S", "k", "v");
        FAIL() << "no error";
    } catch (const EngineError& e) {
        // The message names the full path of the file that could not be written.
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + dir / "no-such-folder/t.ini");
    }
}

// What a read could not give back whole is refused before the file is touched.
struct RefusedCase {
    const char* name;
    std::string value;
    // A fragment that the error message must contain.
    const char* reason;
    bool countedValueTakesIt; // WriteLongString reads back with a buffer of its own length
};

class RefusedValueTest : public IniFileTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedValueTest, RaisesAndLeavesTheFile) {
    // The second argument is the name used in error messages, so messages say Sea.ini even though
    // the file is t.ini.
    TIniFileEx shown(dir / "t.ini", "Sea.ini");
    shown.WriteString("Basic", "Name", "before");
    // A snapshot of the file before the refused writes; after each one the file must be
    // byte-for-byte the same.
    const std::string bytes = ReadFile(shown.FileName());
    for (bool counted : {false, true}) {
        // TooLong is tried only through WriteString, because a counted value reads back at any
        // length; every other case is tried both ways.
        if (counted && GetParam().countedValueTakesIt) continue;
        try {
            if (counted)
                shown.WriteLongString("Basic", "Name", GetParam().value);
            else
                shown.WriteString("Basic", "Name", GetParam().value);
            FAIL() << "no error";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Name of [Basic] of Sea.ini"), std::string::npos)
                << e.what();
            EXPECT_EQ(ReadFile(shown.FileName()), bytes);
        }
    }
}

// 2048 characters is one more than a plain read returns. CRLF, a lone LF and an embedded NUL are
// refused by both writers. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedValueTest,
                         testing::Values(RefusedCase{"TooLong", std::string(2048, 'x'), "2048", true},
                                         RefusedCase{"LineBreak", "one\r\ntwo", "line break", false},
                                         RefusedCase{"LoneLineFeed", "one\ntwo", "line break", false},
                                         RefusedCase{"Nul", std::string("ab\0c", 4), "NUL", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// 2047 characters is the longest plain value that reads back whole, one below the TooLong case.
TEST_F(IniFileTest, LongestPlainValueReadsBackWhole) {
    const std::string value(2047, 'y');
    ini.WriteString("S", "k", value);
    EXPECT_EQ(ini.ReadString("S", "k", ""), value);
}

struct Base64Case {
    const char* plain;
    const char* encoded;
};

class Base64Test : public testing::TestWithParam<Base64Case> {};

TEST_P(Base64Test, EncodesAndDecodes) {
    EXPECT_EQ(Base64Encode(GetParam().plain), GetParam().encoded);
    EXPECT_EQ(Base64Decode(GetParam().encoded), GetParam().plain);
}

// Each 3 bytes encode as 4 characters, and 1 or 2 leftover bytes as "==" or "=". The last case
// checks that bytes above 0x7F encode as unsigned values.
INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Test,
                         testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="},
                                         Base64Case{"fo", "Zm8="}, Base64Case{"foo", "Zm9v"},
                                         Base64Case{"foob", "Zm9vYg=="}, Base64Case{"fooba", "Zm9vYmE="},
                                         Base64Case{"foobar", "Zm9vYmFy"},
                                         Base64Case{"\xff\xfe\xfd", "//79"}));

TEST(Base64, PaddedGroupIgnoresUnusedBits) {
    // "Zg==" and "Zh==" differ only in the four bits no byte takes; so do "Zm8=" and "Zm9=".
    EXPECT_EQ(Base64Decode("Zh=="), "f");
    EXPECT_EQ(Base64Decode("Zm9="), "fo");
    EXPECT_EQ(Base64Decode("Zm9vZ///"), Base64Decode("Zm9vZ\x01\x02\x03")); // strangers count as 63
}

TEST(Base64, WrongLengthRaises) {
    // Lengths of 1, 3 and 5 are not multiples of four and raise. Base64Pad adds '=' up to a
    // multiple of four and leaves "Zm9v" unchanged.
    for (const char* bad : {"Z", "Zg=", "Zm9vY"}) {
        try {
            Base64Decode(bad);
            ADD_FAILURE() << bad;
        } catch (const EngineError& e) {
            EXPECT_STREQ(e.what(), "Base64: Incorrect string format");
        }
    }
    EXPECT_EQ(Base64Pad("Zg"), "Zg==");
    EXPECT_EQ(Base64Pad("Zm9v"), "Zm9v");
}

struct SplitCase {
    const char* text;
    const char* separator;
    std::vector<std::string> items;
};

class SplitToListTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitToListTest, Items) {
    EXPECT_EQ(SplitToList(GetParam().text, GetParam().separator), GetParam().items);
}

// Empty items between separators are kept but a trailing one is dropped, so "a|b||c|" gives four
// items and "|" gives one empty item, while "" gives none. CR, LF and CRLF also split. The
// separator matches regardless of case, as "x" splits at "X" and "<sep>" at "<SEP>".
INSTANTIATE_TEST_SUITE_P(Cases, SplitToListTest,
                         testing::Values(SplitCase{"a|b||c|", "|", {"a", "b", "", "c"}},
                                         SplitCase{"", "|", {}}, SplitCase{"|", "|", {""}},
                                         SplitCase{"abc", "|", {"abc"}},
                                         SplitCase{"a\r\nb\nc\rd", "|", {"a", "b", "c", "d"}},
                                         SplitCase{"aXbxc", "x", {"a", "b", "c"}},
                                         SplitCase{"one<SEP>two", "<sep>", {"one", "two"}},
                                         SplitCase{"p\x15q\x15", "\x15", {"p", "q"}}));

TEST(LineBreaks, BrConversions) {
    // Only CRLF pairs become <br>; a lone LF or CR stays as it is.
    EXPECT_EQ(LineBreaksToBr("a\r\nb\r\nc"), "a<br>b<br>c");
    EXPECT_EQ(LineBreaksToBr("a\nb\rc"), "a\nb\rc");
    // <br> in any case becomes CRLF, including at the end; an unfinished tag such as "<b" is kept.
    EXPECT_EQ(BrToLineBreaks("a<br>b<BR>c<Br>"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(BrToLineBreaks("<b"), "<b");
}

TEST(SameText, IgnoresCaseOnlyAndEmptyEqualsEmpty) {
    struct Case {
        const char *a, *b;
        bool same;
    };
    // "[" and "{" differ by the same 0x20 as upper and lower case letters, yet they are not equal:
    // only letters are folded.
    for (Case c : {Case{"", "", true}, Case{"Image", "iMAGE", true}, Case{"", "a", false},
                   Case{"ab", "abc", false}, Case{"a", "", false}, Case{"[", "{", false}})
        EXPECT_EQ(SameText(c.a, c.b), c.same) << '"' << c.a << "\" vs \"" << c.b << '"';
}

struct ColorCase {
    // Red is in the low byte: 0x0000FF is clRed.
    TColor color;
    const char* text;
};

class ColorTextTest : public testing::TestWithParam<ColorCase> {};

TEST_P(ColorTextTest, RoundTrip) {
    EXPECT_EQ(ColorToText(GetParam().color), GetParam().text);
    EXPECT_EQ(TextToColor(GetParam().text), GetParam().color);
}

// Named colours, including system colours at kSystemColorBase plus an index, are written by name.
// Any other value is written as $ followed by eight hex digits, and that includes an unnamed
// system colour such as index 25.
INSTANTIATE_TEST_SUITE_P(Cases, ColorTextTest,
                         testing::Values(ColorCase{0x000000, "clBlack"}, ColorCase{0x0000FF, "clRed"},
                                         ColorCase{0xFFFFFF, "clWhite"}, ColorCase{0xA4A0A0, "clMedGray"},
                                         ColorCase{clNone, "clNone"}, ColorCase{clDefault, "clDefault"},
                                         ColorCase{kSystemColorBase + 15, "clBtnFace"},
                                         ColorCase{kSystemColorBase + 30, "clMenuBar"},
                                         ColorCase{0xFF8080, "$00FF8080"},
                                         ColorCase{kSystemColorBase + 25, "$80000019"}));

// Names are read regardless of case, and decimal and $ hex are also accepted; any other text
// raises EngineError with the integer message.
TEST(ColorText, ReadingAcceptsCaseAndIntegers) {
    EXPECT_EQ(TextToColor("CLRED"), 0x0000FF);
    EXPECT_EQ(TextToColor("255"), 255);
    EXPECT_EQ(TextToColor("$ff"), 255);
    try {
        TextToColor("notacolour");
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "'notacolour' is not a valid integer value");
    }
}

TEST(FontText, WrittenWithAndWithoutColour) {
    TFontInfo f;
    f.Name = "Arial";
    f.Size = 12;
    f.Bold = f.Italic = true;
    f.Color = 0x0000FF;
    // The format is the quoted name, the size, the styles in brackets joined by '|', and the
    // colour text in brackets. Passing false drops the colour part.
    EXPECT_EQ(FontToText(f), "\"Arial\", 12, [Bold|Italic], [clRed]");
    EXPECT_EQ(FontToText(f, false), "\"Arial\", 12, [Bold|Italic]");
    f.Bold = f.Italic = false;
    f.Underline = f.StrikeOut = true;
    EXPECT_EQ(FontToText(f, false), "\"Arial\", 12, [Underline|Strikeout]");
}

TEST(FontText, ReadsEveryPart) {
    TFontInfo f;
    // The colour may be given in the $ hex form as well as by name.
    TextToFont("\"Times New Roman\", 10, [], [$00FF8080]", f);
    EXPECT_EQ(f.Name, "Times New Roman");
    EXPECT_EQ(f.Size, 10);
    EXPECT_EQ(f.Color, 0xFF8080);
    EXPECT_FALSE(f.Bold || f.Italic || f.Underline || f.StrikeOut);

    TextToFont("\"Arial\", 12, [Bold|Italic|Underline|Strikeout], [clRed]", f);
    EXPECT_EQ(f.Name, "Arial");
    EXPECT_EQ(f.Color, 0x0000FF);
    EXPECT_TRUE(f.Bold && f.Italic && f.Underline && f.StrikeOut);
}

// When the colour is wanted but missing, parsing stops after the size: the name and size are set,
// but the styles and colour keep their earlier values.
TEST(FontText, MissingColourStopsBeforeTheStyles) {
    TFontInfo f;
    f.Bold = true;
    f.Color = 0x123456;
    TextToFont("\"Times New Roman\", 10, []", f);
    EXPECT_EQ(f.Name, "Times New Roman");
    EXPECT_EQ(f.Size, 10);
    EXPECT_EQ(f.Color, 0x123456);
    EXPECT_TRUE(f.Bold);
    // Without the colour wanted the same text does set the styles.
    TextToFont("\"Times New Roman\", 10, []", f, false);
    EXPECT_FALSE(f.Bold);
}

// A size that is not a number keeps the name that was already read and the old size of 9, and
// [Bold] is not applied. Empty text sets the name to "".
TEST(FontText, BadSizeKeepsTheName) {
    TFontInfo f;
    f.Size = 9;
    TextToFont("\"Verdana\", big, [Bold], [clRed]", f);
    EXPECT_EQ(f.Name, "Verdana");
    EXPECT_EQ(f.Size, 9);
    EXPECT_FALSE(f.Bold);
    TextToFont("", f);
    EXPECT_EQ(f.Name, "");
}

} // namespace
