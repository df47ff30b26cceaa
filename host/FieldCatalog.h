#pragma once
// What every field of a project means to a person: its record (the section name of the project
// file), its kind, the values it takes and their names. `set`, `add-picture`, `check` and
// `set --help` all read this one table, so they never disagree about a range.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class FieldKind {
    Boolean,
    Number,   // whole number in [Min, Max]; Names are words for some of its values
    Colour,   // colour value: #RRGGBB, a colour name of the INI layer, or decimal
    Text,     // any text
    Font,     // caption font: name, size, [styles], [colour]
    Picture,  // a file the picture loader reads
    Bitmap,   // a Windows bitmap file (.bmp), which is all the engine reads for some pictures
    Sound,    // a music or sound file
    Movie,    // a movie file
    File,     // any existing file
    Effects,  // comma-separated effect positions 0 to 149
    HexColour // six hexadecimal digits, red first
};

struct NamedValue {
    const char* Name;
    int32_t Value;
};

struct FieldSpec {
    const char* Record; // the section name; list entries: "Image", "Music", "Flash"
    const char* Field;
    FieldKind Kind;
    int32_t Min;
    int32_t Max;
    std::vector<NamedValue> Names;
    const char* Meaning;
    bool ReadOnly = false;
};

// Every field, records in file order, fields in record order.
const std::vector<FieldSpec>& AllFields();

// The record's name as the project file spells it ("BackgroundSetting"), for a name in any
// letter case or an older spelling ("Background"); empty when there is no such record.
std::string CanonicalRecord(std::string_view name);
const FieldSpec* FindField(std::string_view record, std::string_view field);

// A field's value as a person wrote it, checked and brought into the form the project keeps.
// Raises std::invalid_argument saying what is wrong; `what` names the field in that message.
bool ParseBooleanValue(const std::string& text, const std::string& what);
int32_t ParseNumberValue(const FieldSpec& desc, const std::string& text, const std::string& what);
// Texts, fonts, effect lists, hexadecimal colours and files (made absolute against the folder the
// command was started in and checked to be readable in their kind).
std::string ParseTextValue(const FieldSpec& desc, const std::string& text, const std::string& what);

// Empty when the stored number is one the field takes, else the reason.
std::string NumberProblem(const FieldSpec& desc, int32_t value);
// Empty when a stored text is fine for its kind; for files: "not found", "permission denied", or
// the reason the file cannot be played. Empty texts are fine (no file).
std::string TextProblem(const FieldSpec& desc, const std::string& value);

// One line per field for `set --help`.
std::string FieldHelp();

// The folder the command was started in (opening a project changes the current folder).
const std::string& StartFolder();
std::string FromStartFolder(const std::string& path);

} // namespace host
