#pragma once
// SWF files recognised by their content, whatever their name, and checked before a player is
// given one: a damaged or truncated file, or one that declares more data than any movie needs,
// is refused with a reason instead of stalling or exhausting the player.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// True when the bytes start like an SWF file: "FWS" (plain), "CWS" (zlib) or "ZWS" (LZMA).
bool LooksLikeSwf(std::string_view Head);
// True when the file starts like an SWF file.
bool IsSwfFile(const std::string& File);

// What a check learnt of a movie. Problem is empty when the movie may be played.
struct SwfInfo {
    std::string Problem;
    uint32_t Version = 0;
    uint32_t DeclaredSize = 0; // of the uncompressed movie, header included
};

// The largest uncompressed movie accepted.
inline constexpr uint32_t kMaxSwfSize = 256u << 20;

// Checks a whole movie held in memory.
SwfInfo CheckSwf(std::string_view Bytes);
// Checks a movie file; an unreadable file is a problem too.
SwfInfo CheckSwfFile(const std::string& File);

} // namespace plat
