/*
 * Wraps one INI file behind typed reads and writes and leaves the file work to the platform
 * profile functions. Plain writes refuse values that would not read back whole. When a value reads
 * the same as the bytes the file already held, those bytes are kept. EraseSection remembers the
 * erased values in Erased_, so a section rebuilt after erasing keeps its bytes too. Long and
 * base64 values store their length under key + "_Count" and are read back with a buffer of that
 * size.
 */
#include "shared/ini/IniFileEx.h"

#include "platform/profile/Profile.h"
#include "shared/ini/Base64.h"
#include "shared/ini/IniText.h"
#include "brindlewood/EngineError.h"

namespace somnex {
namespace {

std::string LowerCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return r;
}

} // namespace

TIniFileEx::TIniFileEx(std::string fileName, std::string shownName)
    : FileName_(std::move(fileName)), ShownName_(shownName.empty() ? FileName_ : std::move(shownName)) {}

void TIniFileEx::WriteError() const {
    throw EngineError("Unable to write to " + FileName_);
}

std::string TIniFileEx::ReadString(std::string_view section, std::string_view key,
                                   std::string_view def) const {
    return plat::GetProfileString(FileName_, section, key, def);
}

void TIniFileEx::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // A value a plain read would cut, or a line break that would end the line early, is refused
    // before the file is touched: what is written always reads back whole.
    CheckOneLine(section, key, value);
    std::string previous;
    // Previous looks in the file first, then in what an earlier EraseSection removed.
    const bool had = Previous(section, key, previous);
    std::string stored = had ? plat::KeepReadAlike(previous, value) : std::string(value);
    // An over-long value is still written when it equals the bytes already held, so rewriting an
    // unchanged long line does not fail.
    if (stored.size() > kMaxValueLength && !(had && stored == previous))
        throw EngineError("Cannot write " + std::string(key) + " of [" + std::string(section) + "] of " +
                          ShownName_ + ": the value is " + std::to_string(stored.size()) +
                          " characters long, and a line can hold at most " + std::to_string(kMaxValueLength));
    WriteUnchecked(section, key, stored);
}

std::string TIniFileEx::StoredForm(std::string_view section, std::string_view key,
                                   std::string_view value) const {
    std::string previous;
    return Previous(section, key, previous) ? plat::KeepReadAlike(previous, value) : std::string(value);
}

bool TIniFileEx::Previous(std::string_view section, std::string_view key, std::string& value) const {
    if (plat::GetProfileRawValue(FileName_, section, key, value)) return true;
    auto s = Erased_.find(LowerCase(section));
    if (s == Erased_.end()) return false;
    auto k = s->second.find(LowerCase(key));
    if (k == s->second.end()) return false;
    value = k->second;
    return true;
}

void TIniFileEx::CheckOneLine(std::string_view section, std::string_view key, std::string_view value) const {
    // The explicit length 3 keeps the NUL in the set; without it the literal would end before the
    // NUL.
    size_t at = value.find_first_of(std::string_view("\r\n\0", 3));
    if (at == std::string_view::npos) return;
    throw EngineError(
        "Cannot write " + std::string(key) + " of [" + std::string(section) + "] of " + ShownName_ +
        (value[at] == '\0' ? ": the value holds a NUL character" : ": the value holds a line break"));
}

void TIniFileEx::WriteUnchecked(std::string_view section, std::string_view key, std::string_view value) {
    if (!plat::WriteProfileString(FileName_, section, key, value)) WriteError();
}

int32_t TIniFileEx::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
    std::string text = ReadString(section, key, "");
    // "0x1F" becomes "$1F" and reads as 31. A bare "0x" is left as it is and gives def, as does a
    // missing key, which reads as "".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = "$" + text.substr(2);
    int32_t value;
    return TryStrToInt(text, value) ? value : def;
}

void TIniFileEx::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

bool TIniFileEx::ReadBool(std::string_view section, std::string_view key, bool def) const {
    // Any non-zero integer is true; text that is not an integer gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFileEx::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

std::vector<std::string> TIniFileEx::ReadSection(std::string_view section) const {
    return plat::GetProfileKeys(FileName_, section);
}

bool TIniFileEx::SectionExists(std::string_view section) const {
    return !ReadSection(section).empty();
}

bool TIniFileEx::ValueExists(std::string_view section, std::string_view key) const {
    for (const auto& k : ReadSection(section))
        if (SameText(k, key)) return true;
    return false;
}

void TIniFileEx::EraseSection(std::string_view section) {
    // The section's entry is made even when the section has no keys, and emplace keeps a value
    // remembered by an earlier erase.
    auto& erased = Erased_[LowerCase(section)];
    // The raw values are copied before the section is erased, since afterwards the file no longer
    // holds them.
    for (auto& [key, value] : plat::GetProfileRawSection(FileName_, section))
        erased.emplace(LowerCase(key), value);
    if (!plat::EraseProfileSection(FileName_, section)) WriteError();
}

void TIniFileEx::DeleteKey(std::string_view section, std::string_view key) {
    plat::DeleteProfileKey(FileName_, section, key);
}

std::string TIniFileEx::ReadLongString(std::string_view section, std::string_view key,
                                       std::string_view def) const {
    std::string countKey = std::string(key) + "_Count";
    // Without a count the value is read as a plain string, cut at 2047 characters.
    if (!ValueExists(section, countKey)) return ReadString(section, key, def);
    int32_t n = ReadInteger(section, countKey, 0);
    // A zero or negative count gives an empty string even if the key holds text.
    if (n <= 0) return {};
    // The count sizes the read buffer, so a value is cut to it and a huge count costs nothing.
    return plat::GetProfileString(FileName_, section, key, def, size_t(n) + 1);
}

void TIniFileEx::WriteLongString(std::string_view section, std::string_view key, std::string_view value) {
    CheckOneLine(section, key, value);
    // The count is the length in bytes. The value is written unchecked, so it may exceed
    // kMaxValueLength and is not made read-alike.
    WriteInteger(section, std::string(key) + "_Count", int32_t(value.size()));
    WriteUnchecked(section, key, value); // read back with a buffer of its counted length
}

std::string TIniFileEx::ReadBase64String(std::string_view section, std::string_view key,
                                         std::string_view def) const {
    // def goes through the decoder too, so it must itself be base64 text; an empty def gives an
    // empty string.
    return Base64Decode(Base64Pad(ReadLongString(section, key, def)));
}

void TIniFileEx::WriteBase64String(std::string_view section, std::string_view key, std::string_view value) {
    // Base64 text never holds a line break or NUL, so the one-line check in WriteLongString always
    // passes here.
    WriteLongString(section, key, Base64Encode(value));
}

} // namespace somnex
