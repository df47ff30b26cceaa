#pragma once
// Private profile (INI) files: the semantics of the platform's GetPrivateProfileString and
// WritePrivateProfileString. Names compare without letter case; every write reaches the file at
// once and atomically (the old content or the new, never a mix); parsed files are cached and
// revalidated against the file on every call, so other writers are seen at once.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

/// The value of key in section up to a NUL, cut to bufferSize - 1 characters (never inside a UTF-8
/// character); def (cut alike) when missing or when the file cannot be read.
std::string GetProfileString(const std::string& path, std::string_view section, std::string_view key,
                             std::string_view def, size_t bufferSize = 2048);
/// Key names of a section, as many as fit a buffer of bufferSize characters (each name and the
/// list end with a terminator; a name that does not fit is cut).
std::vector<std::string> GetProfileKeys(const std::string& path, std::string_view section,
                                        size_t bufferSize = 16384);
/// Section names in file order.
std::vector<std::string> GetProfileSections(const std::string& path);

/// Writes key=value, creating file, section and key as needed; false when the file cannot be
/// written (or section/key names that would break the line structure).
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);
/// Removes one key; its section header stays. True also when there was nothing to remove.
bool DeleteProfileKey(const std::string& path, std::string_view section, std::string_view key);
/// Removes a section's header and every line up to the next header.
bool EraseProfileSection(const std::string& path, std::string_view section);

/// The value of a key as the file holds it: blanks and enclosing quotes removed, nothing cut.
bool GetProfileRawValue(const std::string& path, std::string_view section, std::string_view key,
                        std::string& value);
/// Every key line of a section (the first of its name) as key and raw value, in file order.
std::vector<std::pair<std::string, std::string>> GetProfileRawSection(const std::string& path,
                                                                      std::string_view section);
/// What to store for `value` where the file held `previous`: previous itself when it reads the same
/// (in either code set, or as the start a read cut off), in a list line each field that reads the
/// same kept as it was, else value.
std::string KeepReadAlike(std::string_view previous, std::string_view value);

/// The file text `base` changed only where `edited` reads differently: every line, field and byte
/// that reads the same in both stays as base had it (see ProfileDocument::MergeFrom).
std::string MergeProfileText(std::string_view base, std::string_view edited);

/// Forgets every cached file (the next call rereads from disk).
void FlushProfileCache();

} // namespace plat
