#pragma once
// Whether a downloaded body is a news file at all, before it may replace the local copy: a login
// page, an error page sent with status 200, an empty or binary answer must leave the copy alone.
#include <string>
#include <string_view>

namespace heraldex {

// The body without a leading UTF-8 byte order mark, which the INI reader would otherwise take
// as part of the first section name.
std::string_view WithoutByteOrderMark(std::string_view Body);

// Empty when Body reads as a news file: INI text (every line a section, a comment, blank or
// key=value), no NUL bytes, an "Info" section, and an "UpdateDate" there, when present, of the
// form yyyy-mm-dd. Otherwise the reason, to follow "The answer is not a news file: ".
std::string WhyNotANewsFile(std::string_view Body);

} // namespace heraldex
