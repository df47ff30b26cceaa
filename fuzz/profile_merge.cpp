// Saving an edited project over hostile file bytes: whatever the file held, the merged text reads
// exactly like the edited copy (section by section, key by key, list fields by field).
#include "platform/profile/Profile.h"
#include "platform/profile/ProfileDocument.h"
#include "platform/text/TextCodec.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// Without a NUL the whole view is kept.
std::string_view UpToNul(std::string_view v) {
    return v.substr(0, v.find('\0'));
}

// Two values match when their bytes are equal, when they convert equal through AnsiToWide, or when
// merged is longer than 2047 bytes and its CutBytes cut at 2047 converts equal to edited.
bool Alike(std::string_view merged, std::string_view edited) {
    merged = UpToNul(merged);
    edited = UpToNul(edited);
    if (merged == edited || plat::AnsiToWide(merged) == plat::AnsiToWide(edited)) return true;
    return merged.size() > 2047 && plat::AnsiToWide(plat::CutBytes(merged, 2047)) == plat::AnsiToWide(edited);
}

// Splits on each '\x15' byte, so n separators give n + 1 fields: "a\x15\x15b" gives "a", "" and
// "b", and an empty value gives one empty field.
std::vector<std::string_view> Fields(std::string_view v) {
    std::vector<std::string_view> out;
    for (size_t at; (at = v.find('\x15')) != std::string_view::npos; v.remove_prefix(at + 1))
        out.push_back(v.substr(0, at));
    out.push_back(v);
    return out;
}

// A value that differs as a whole still matches when both have the same number of fields and each
// pair matches through Alike.
bool ReadsAlike(std::string_view merged, std::string_view edited) {
    if (Alike(merged, edited)) return true;
    std::vector<std::string_view> m = Fields(merged), e = Fields(edited);
    if (m.size() != e.size()) return false;
    for (size_t i = 0; i < m.size(); ++i)
        if (!Alike(m[i], e[i])) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view all(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The first byte sets how much of the rest is the base file: with 100 bytes, data[0] = 51
    // gives a split at 20, 0 makes it all edited text and 255 all base.
    const size_t split = all.size() * data[0] / 255;
    const std::string_view base = all.substr(0, split), editedText = all.substr(split);

    plat::ProfileDocument edited, merged;
    edited.Parse(editedText);
    merged.Parse(plat::MergeProfileText(base, editedText));
    std::string a, b;
    // Every key of the edited copy must be found in the merged text and read alike there.
    for (std::string_view section : edited.Sections()) {
        for (std::string_view key : edited.Keys(section)) {
            if (!edited.Find(section, key, b)) std::abort();
            if (!merged.Find(section, key, a) || !ReadsAlike(a, b)) std::abort();
        }
    }
    // The merge may add no keys of its own, and no section that holds keys when merged may be
    // empty in the edited copy.
    for (std::string_view section : merged.Sections()) {
        if (edited.Keys(section).empty() && !merged.Keys(section).empty()) std::abort();
        for (std::string_view key : merged.Keys(section))
            if (!edited.Find(section, key, b)) std::abort();
    }
    return 0;
}
