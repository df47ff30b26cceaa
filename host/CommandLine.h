#pragma once
// The one command-line syntax of every host command: options named --name (or -o), each taking
// nothing, one value or a list of values, mixed with positional arguments; "--" ends the options.
#include "host/HostCommand.h"

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace host {

// A bad command line; main reports it with the usage exit code.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Option {
    enum Takes { Flag, Value, List };
    std::string Name;
    Takes What = Value;
    const char* Needs = "a value"; // "--library needs a path"
};

struct ParsedArgs {
    std::vector<std::string> Positional;
    // In command-line order; a list option keeps all its values.
    std::vector<std::pair<std::string, std::vector<std::string>>> Options;

    const std::vector<std::string>* Find(const std::string& name) const;
    // The value of a one-value option, or null when it was not given.
    const std::string* Single(const std::string& name) const;
    bool Has(const std::string& name) const { return Find(name) != nullptr; }
};

// Raises UsageError for an unknown option, a missing value and a one-value option given twice.
// A lone "-" and negative numbers are arguments, not options. A list takes the arguments up to
// the next known option.
ParsedArgs ParseArgs(const Args& args, std::initializer_list<Option> options = {});
ParsedArgs ParseArgs(const Args& args, const std::vector<Option>& options);

// The command's only positional argument, `what` naming it in the message when it is missing.
const std::string& OnePositional(const ParsedArgs& parsed, const std::string& command,
                                 const std::string& what);

// A decimal integer in [low, high]; raises UsageError naming `what` otherwise.
int32_t ParseInt(const std::string& text, const std::string& what, int32_t low = INT32_MIN,
                 int32_t high = INT32_MAX);

struct PictureSize {
    int Width = 0;
    int Height = 0;
};
// "WxH", each side 1..16384; raises UsageError naming `option` otherwise.
PictureSize ParseSize(const std::string& text, const std::string& option = "--size");

} // namespace host
