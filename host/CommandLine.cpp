/*
 * Splits a command's arguments into positionals and recognised options, keeping the options in the
 * order given, and answers lookups on them. Find and Single search that list from its end, so a
 * later occurrence wins over an earlier one. OnePositional, ParseInt and ParseSize check one kind
 * of operand each. Every check that fails throws UsageError with a message naming the argument and
 * what was expected.
 */
#include "host/CommandLine.h"

#include <charconv>

namespace host {

const std::vector<std::string>* ParsedArgs::Find(const std::string& name) const {
    // Searching from the end makes the last occurrence of an option win, since flags and lists may
    // be given more than once.
    for (auto it = Options.rbegin(); it != Options.rend(); ++it)
        if (it->first == name) return &it->second;
    return nullptr;
}

const std::string* ParsedArgs::Single(const std::string& name) const {
    const std::vector<std::string>* v = Find(name);
    // Null both when the option is absent and when it carries no values, as a flag does; otherwise
    // its last value.
    return v && !v->empty() ? &v->back() : nullptr;
}

namespace {
bool LooksLikeOption(const std::string& a) {
    // A digit after the dash makes it a positional, so "-5" can be a number operand; a lone "-" is
    // a positional too.
    return a.size() >= 2 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9');
}
} // namespace

ParsedArgs ParseArgs(const Args& args, std::initializer_list<Option> options) {
    return ParseArgs(args, std::vector<Option>(options));
}

ParsedArgs ParseArgs(const Args& args, const std::vector<Option>& options) {
    auto known = [&](const std::string& name) -> const Option* {
        for (const Option& o : options)
            if (o.Name == name) return &o;
        return nullptr;
    };
    ParsedArgs parsed;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // After "--" every word is a positional, even one that starts with a dash.
        if (optionsEnded || !LooksLikeOption(a)) {
            parsed.Positional.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        const Option* o = known(a);
        // A word that looks like an option but is not in this command's table is a usage error
        // rather than a positional.
        if (!o) throw UsageError("unknown option '" + a + "'");
        std::vector<std::string> values;
        if (o->What == Option::Value) {
            if (i + 1 >= args.size()) throw UsageError(a + " needs " + o->Needs);
            // A value option given twice is an error; flags and lists may repeat.
            if (parsed.Find(a)) throw UsageError("option '" + a + "' given twice");
            values.push_back(args[++i]);
        } else if (o->What == Option::List) {
            // A list takes words until "--" or a known option. With a known --x, "--files a b --x"
            // gives --files a and b, while an unknown word like "-y" is taken as a value.
            while (i + 1 < args.size() && args[i + 1] != "--" && !known(args[i + 1]))
                values.push_back(args[++i]);
            if (values.empty()) throw UsageError(a + " needs " + o->Needs);
        }
        // A flag is stored with an empty value list.
        parsed.Options.emplace_back(a, std::move(values));
    }
    return parsed;
}

const std::string& OnePositional(const ParsedArgs& parsed, const std::string& command,
                                 const std::string& what) {
    if (parsed.Positional.empty()) throw UsageError(command + " needs " + what);
    if (parsed.Positional.size() > 1) throw UsageError("unexpected argument '" + parsed.Positional[1] + "'");
    return parsed.Positional[0];
}

int32_t ParseInt(const std::string& text, const std::string& what, int32_t low, int32_t high) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // from_chars takes no leading '+' or spaces, so "+3" and " 3" fail, as do "3x" and a value
    // outside low to high.
    if (text.empty() || ec != std::errc() || p != end || value < low || value > high) {
        // The message depends on the range: the full int32 range mentions only the 32-bit limit,
        // any narrower range names its bounds.
        if (low == INT32_MIN && high == INT32_MAX)
            throw UsageError(what + ": '" + text + "' is not a whole number in the 32-bit range");
        throw UsageError(what + " must be a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not '" + text + "'");
    }
    return value;
}

PictureSize ParseSize(const std::string& text, const std::string& option) {
    constexpr int kMaxSide = 16384;
    // The first x or X splits the sides: "800x600" gives 800 by 600, while "x600", "800x" and
    // "800" fail.
    const size_t x = text.find_first_of("xX");
    const auto side = [&](const std::string& part, int& out) {
        const char* end = part.data() + part.size();
        auto [p, ec] = std::from_chars(part.data(), end, out);
        // Each side must be all digits and from 1 to kMaxSide; 0 or 20000 is rejected.
        return !part.empty() && ec == std::errc() && p == end && out >= 1 && out <= kMaxSide;
    };
    PictureSize size;
    if (x == std::string::npos || !side(text.substr(0, x), size.Width) ||
        !side(text.substr(x + 1), size.Height))
        throw UsageError(option + " must be WIDTHxHEIGHT with sides from 1 to " + std::to_string(kMaxSide) +
                         ", not '" + text + "'");
    return size;
}

} // namespace host
