#pragma once
// TIniFileEx: the INI file every text file of the system is kept in, with the value encodings
// (integers, Booleans, counted long values, base64 values). Writes reach the file at once.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace somnex {

class TIniFileEx {
public:
    /// The longest value a plain read gives back whole.
    static constexpr size_t kMaxValueLength = 2047;

    /// fileName must be a full path; the file need not exist until the first write. Messages about
    /// values name the file as shownName (default fileName), e.g. the project a working copy is of.
    explicit TIniFileEx(std::string fileName, std::string shownName = {});

    const std::string& FileName() const { return FileName_; }

    /// At most 2047 characters; Default when the key or section is missing.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    /// Stores StoredForm(value); raises for a value longer than kMaxValueLength or holding a line
    /// break or NUL, writing nothing.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    /// The bytes WriteString stores for value: what the file held for the key (or held when this
    /// object last erased its section) wherever that reads the same, so a text read and written
    /// back keeps its bytes (Windows-1252, a line longer than a read, text after a NUL).
    std::string StoredForm(std::string_view section, std::string_view key, std::string_view value) const;
    /// Decimal, "$" or (more than two characters) "0x" hexadecimal; Default for anything else.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    void WriteBool(std::string_view section, std::string_view key, bool value);

    /// Key names of a section (up to 16384 characters of them).
    std::vector<std::string> ReadSection(std::string_view section) const;
    /// True when the section holds at least one key.
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);

    /// A value that may exceed 2047 characters, with its length under key + "_Count".
    std::string ReadLongString(std::string_view section, std::string_view key, std::string_view def) const;
    void WriteLongString(std::string_view section, std::string_view key, std::string_view value);
    /// A counted long value holding the base64 form of the text (texts with line breaks).
    std::string ReadBase64String(std::string_view section, std::string_view key, std::string_view def) const;
    void WriteBase64String(std::string_view section, std::string_view key, std::string_view value);

private:
    [[noreturn]] void WriteError() const;
    void WriteUnchecked(std::string_view section, std::string_view key, std::string_view value);
    // A line break would end the line early and a read stops at a NUL: neither reads back.
    void CheckOneLine(std::string_view section, std::string_view key, std::string_view value) const;

    bool Previous(std::string_view section, std::string_view key, std::string& value) const;

    std::string FileName_;
    std::string ShownName_;
    // Sections this object erased, lower-case section -> lower-case key -> value as it was held.
    std::map<std::string, std::map<std::string, std::string>> Erased_;
};

} // namespace somnex
