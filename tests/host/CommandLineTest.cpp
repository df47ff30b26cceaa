/*
 * Checks the host's command-line helpers. ParseArgs splits an argument list into positionals and
 * option values according to a declared option table. ParseInt and ParseSize check text against
 * numeric ranges, and OnePositional demands exactly one positional. Every rejection is a
 * UsageError, and the tests compare its exact message.
 */
#include "host/CommandLine.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// The table declares "-o" as taking one value described as "a path", which appears in the error
// "-o needs a path". "--size" has no explicit kind, and the tests show it takes one value.
// "--attach" gathers a list and "--json" takes nothing.
const std::vector<Option> kOptions = {
    {"-o", Option::Value, "a path"}, {"--size"}, {"--attach", Option::List}, {"--json", Option::Flag}};

TEST(CommandLine, OptionsTakeWhatTheyAreDeclaredToTake) {
    // Tracing the list: "-o" takes "-out.png". "--attach" takes "x" and "-y", stopping at the
    // known "--json". "--size" takes "-5". "-" and "-7" stay positional, and after "--" even
    // "--json" is positional.
    const ParsedArgs a = ParseArgs({"p.ini", "-o", "-out.png", "--attach", "x", "-y", "--json", "--size",
                                    "-5", "-", "-7", "--", "--json"},
                                   kOptions);
    // A value is taken whatever it looks like; a list stops at the next known option; "-", negative
    // numbers and everything after "--" are positional.
    EXPECT_EQ(a.Positional, (std::vector<std::string>{"p.ini", "-", "-7", "--json"}));
    ASSERT_TRUE(a.Single("-o"));
    EXPECT_EQ(*a.Single("-o"), "-out.png");
    ASSERT_TRUE(a.Find("--attach"));
    EXPECT_EQ(*a.Find("--attach"), (std::vector<std::string>{"x", "-y"}));
    EXPECT_EQ(*a.Single("--size"), "-5");
    EXPECT_TRUE(a.Has("--json"));
    EXPECT_FALSE(ParseArgs({"p.ini"}, kOptions).Has("--json"));
}

TEST(CommandLine, BadCommandLinesAreUsageErrorsThatSayWhy) {
    struct Case {
        Args args;
        const char* message;
    };
    for (const Case& c :
         {Case{{"--frobnicate"}, "unknown option '--frobnicate'"}, Case{{"-x"}, "unknown option '-x'"},
          Case{{"a", "-o"}, "-o needs a path"}, Case{{"--size"}, "--size needs a value"},
          Case{{"--attach", "--json"}, "--attach needs a value"},
          Case{{"-o", "a", "-o", "b"}, "option '-o' given twice"}}) {
        try {
            ParseArgs(c.args, kOptions);
            ADD_FAILURE() << c.message << ": no error";
        } catch (const UsageError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(CommandLine, NumbersAndSizesAreCheckedAgainstTheirRange) {
    // The full int32 range is accepted, with INT32_MIN as the lowest value and one past INT32_MAX
    // rejected. "0" falls below the given minimum of 1. Trailing text and an empty string are both
    // rejected.
    EXPECT_EQ(ParseInt("-2147483648", "N"), INT32_MIN);
    EXPECT_EQ(ParseInt("7", "--step", 1, 100), 7);
    EXPECT_THROW(ParseInt("2147483648", "N"), UsageError);
    EXPECT_THROW(ParseInt("0", "--step", 1, 100), UsageError);
    EXPECT_THROW(ParseInt("7x", "--step", 1, 100), UsageError);
    EXPECT_THROW(ParseInt("", "N"), UsageError);
    // The separator may be an uppercase X.
    const PictureSize s = ParseSize("640X480");
    EXPECT_EQ(s.Width, 640);
    EXPECT_EQ(s.Height, 480);
    // The bad sizes are, in order: no height, a zero width, an empty height, a width of 16385, an
    // empty width, and a third part.
    for (const char* bad : {"640", "0x480", "640x", "16385x2", "x480", "640x480x2"})
        EXPECT_THROW(ParseSize(bad), UsageError) << bad;
}

TEST(CommandLine, OnePositionalIsRequiredAndAlone) {
    EXPECT_EQ(OnePositional(ParseArgs({"a.scr"}), "inspect", "a PACKAGE"), "a.scr");
    EXPECT_THROW(OnePositional(ParseArgs({}), "inspect", "a PACKAGE"), UsageError);
    EXPECT_THROW(OnePositional(ParseArgs({"a", "b"}), "inspect", "a PACKAGE"), UsageError);
}

} // namespace
} // namespace host
