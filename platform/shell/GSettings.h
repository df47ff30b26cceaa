#pragma once
// The desktop's settings as GNOME keeps them, read through the `gsettings` tool so nothing links
// GLib. Values come back in GVariant text form ('text', 42, true, ['a', 'b']).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The value of Key in Schema; none when gsettings is missing, the schema or key unknown, or the
// tool does not answer within two seconds.
std::optional<std::string> ReadGSetting(const std::string& Schema, const std::string& Key);

// A string value ('text' or "text", with backslash escapes) as its text; other values as they are.
std::string GVariantText(std::string_view Value);
// A string list (['a', 'b'], or @as [] when empty) as its texts.
std::vector<std::string> GVariantTextList(std::string_view Value);

} // namespace plat
