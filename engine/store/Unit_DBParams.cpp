/*
 * Stores settings as Section/Key/Value records in the Params table of a store database, and
 * creates the database with that table and a Section+Key index when the file is missing. Section
 * and key names are upper-cased both when written and when matched, so lookups ignore ASCII case.
 * A read narrows the table with a filter on the pair and returns the caller's default when nothing
 * matches. A write searches the whole table for the pair, edits the record found or appends a new
 * one, sets the value and posts. Typed values are kept as text, while streams and files go into
 * the Value blob as bytes.
 */
#include "engine/store/Unit_DBParams.h"

#include "engine/store/MemberFiles.h"
#include "engine/store/RegionalFormat.h"
#include "engine/store/TTinyDatabase.h"

#include <filesystem>

namespace somnex {

namespace {

constexpr const char* kTable = "Params";

// Upper-cases ASCII only: bytes outside 'a'..'z' are kept, so "main.Win2" becomes "MAIN.WIN2".
std::string upper(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// For Section "Window" and Key "top" this gives Section='WINDOW' and Key='TOP'.
std::string pairFilter(const std::string& Section, const std::string& Key) {
    // Quotes inside a name are passed on as they are; the filter parser rejects them.
    return "Section='" + upper(Section) + "' and Key='" + upper(Key) + "'";
}

// The name part of a path, with either separator, as a Windows file name is split.
std::string fileNamePart(const std::string& path) {
    // For "C:\data\logo.png" or "data/logo.png" the result is "logo.png"; a path ending in a
    // separator gives an empty name, and a path with no separator is returned whole.
    auto at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

} // namespace

// The base versions report no keys and leave the list untouched.
int TDBParams::SectionKeyCount(const std::string&) {
    return 0;
}
void TDBParams::ReadSectionKeys(const std::string&, std::vector<std::string>&) {}

// Closing drops any record still in edit or insert.
TTinyDBParams::~TTinyDBParams() {
    if (table_.Active()) table_.Close();
}

void TTinyDBParams::Open(const std::string& FileName) {
    fileName_ = FileName;
    // The error_code form keeps exists from throwing, so an unreadable path counts as missing and
    // leads to createDatabase.
    std::error_code ec;
    // A database inside a package exists without being a file of its own.
    if (!MemberFileVfs(fileName_) && !std::filesystem::exists(fileName_, ec)) createDatabase();
    openTable();
}

void TTinyDBParams::createDatabase() {
    TTinyDatabase db;
    // A failed creation is not reported here: the open that follows raises the store's error.
    if (!db.CreateDatabase(fileName_, true, clMaximum, "ZLIB", true, "Blowfish", Password, false)) return;
    db.SetFileName(fileName_);
    db.SetPassword(Password);
    // Section and Key hold at most 32 characters; the Value blob is marked Unchanged instead of
    // Default when ProcessValues is false.
    db.CreateTable(kTable, {{"Section", TFieldType::String, 32, TFieldProcessing::Default},
                            {"Key", TFieldType::String, 32, TFieldProcessing::Default},
                            {"Value", TFieldType::Blob, 0,
                             ProcessValues ? TFieldProcessing::Default : TFieldProcessing::Unchanged}});
    // The index covers the Section+Key pair that every lookup filters on.
    db.CreateIndex(kTable, "ParamsIndex", 0, {"Section", "Key"});
    db.SetComment("Brindlewood DBParamsFile");
}

void TTinyDBParams::openTable() {
    // The lookups also call this when the table is closed, so it relies on the file name saved by
    // Open.
    table_.SetDatabaseName(fileName_);
    table_.SetPassword(Password);
    table_.SetTableName(kTable);
    table_.Open();
}

bool TTinyDBParams::IsOpen() {
    return table_.Active();
}
void TTinyDBParams::Close() {
    table_.Close();
}
void TTinyDBParams::Refresh() {
    table_.Refresh();
}

int TTinyDBParams::SectionKeyCount(const std::string& Section) {
    // Filtering goes off before the text changes and off again after the count, so the table is
    // left unfiltered.
    table_.SetFiltered(false);
    table_.SetFilter("Section='" + upper(Section) + "'");
    table_.SetFiltered(true);
    int count = table_.RecordCount();
    table_.SetFiltered(false);
    return count;
}

void TTinyDBParams::ReadSectionKeys(const std::string& Section, std::vector<std::string>& Keys) {
    // The list is emptied first, so a section with no records yields an empty list; keys come back
    // in their stored upper-case form.
    Keys.clear();
    table_.SetFiltered(false);
    table_.SetFilter("Section='" + upper(Section) + "'");
    table_.SetFiltered(true);
    for (table_.First(); !table_.Eof(); table_.Next()) Keys.push_back(table_.FieldByName("Key").AsString());
    table_.SetFiltered(false);
}

// Unlike the section methods, this leaves filtering on; the next lookup replaces the filter text.
bool TTinyDBParams::lookupForReading(const std::string& Section, const std::string& Key) {
    if (!table_.Active()) openTable();
    table_.SetFilter(pairFilter(Section, Key));
    table_.SetFiltered(true);
    return table_.RecordCount() > 0;
}

void TTinyDBParams::lookupForWriting(const std::string& Section, const std::string& Key) {
    if (!table_.Active()) openTable();
    bool found = false;
    // Any exception from the search counts as not found, so the pair is appended as a new record
    // rather than raising here.
    try {
        // Filtering goes off first so that a malformed filter text fails in the search, not before it.
        table_.SetFiltered(false);
        table_.SetFilter(pairFilter(Section, Key));
        found = table_.FindFirst();
    } catch (const std::exception&) {
        found = false;
    }
    if (found) {
        table_.Edit();
    } else {
        // New records get the upper-cased names that pairFilter searches for; text beyond the
        // 32-character field size is cut.
        table_.Append();
        table_.FieldByName("Section").SetAsString(upper(Section));
        table_.FieldByName("Key").SetAsString(upper(Key));
    }
}

void TTinyDBParams::writeText(const std::string& Section, const std::string& Key, const std::string& Text) {
    // lookupForWriting leaves the table in edit or insert state, and Post commits it; an exception
    // before Post leaves the record unposted.
    lookupForWriting(Section, Key);
    value().SetAsString(Text);
    table_.Post();
}

std::string TTinyDBParams::ReadString(const std::string& Section, const std::string& Key,
                                      const std::string& Default) {
    return lookupForReading(Section, Key) ? value().AsString() : Default;
}

void TTinyDBParams::WriteString(const std::string& Section, const std::string& Key,
                                const std::string& Value) {
    writeText(Section, Key, Value);
}

int32_t TTinyDBParams::ReadInteger(const std::string& Section, const std::string& Key, int32_t Default) {
    return lookupForReading(Section, Key) ? StrToInt(value().AsString()) : Default;
}

void TTinyDBParams::WriteInteger(const std::string& Section, const std::string& Key, int32_t Value) {
    // Numbers are stored as text, so 42 is kept as "42" and read back through StrToInt.
    writeText(Section, Key, std::to_string(Value));
}

bool TTinyDBParams::ReadBool(const std::string& Section, const std::string& Key, bool Default) {
    // Only the exact text "1" reads as true; "0", "true" or any other stored text reads as false,
    // and a missing pair gives Default.
    return lookupForReading(Section, Key) ? value().AsString() == "1" : Default;
}

void TTinyDBParams::WriteBool(const std::string& Section, const std::string& Key, bool Value) {
    writeText(Section, Key, Value ? "1" : "0");
}

double TTinyDBParams::ReadFloat(const std::string& Section, const std::string& Key, double Default) {
    return lookupForReading(Section, Key) ? StrToFloat(value().AsString()) : Default;
}

void TTinyDBParams::WriteFloat(const std::string& Section, const std::string& Key, double Value) {
    writeText(Section, Key, FloatToStr(Value));
}

double TTinyDBParams::ReadDateTime(const std::string& Section, const std::string& Key, double Default) {
    return lookupForReading(Section, Key) ? StrToDateTime(value().AsString()) : Default;
}

void TTinyDBParams::WriteDateTime(const std::string& Section, const std::string& Key, double Value) {
    writeText(Section, Key, DateTimeToStr(Value));
}

int64_t TTinyDBParams::ReadCurrency(const std::string& Section, const std::string& Key, int64_t Default) {
    return lookupForReading(Section, Key) ? StrToCurr(value().AsString()) : Default;
}

void TTinyDBParams::WriteCurrency(const std::string& Section, const std::string& Key, int64_t Value) {
    writeText(Section, Key, CurrToStr(Value));
}

void TTinyDBParams::WriteStream(const std::string& Section, const std::string& Key,
                                const std::vector<uint8_t>& Stream) {
    lookupForWriting(Section, Key);
    value().LoadFromStream(Stream);
    table_.Post();
}

bool TTinyDBParams::ReadStream(const std::string& Section, const std::string& Key,
                               std::vector<uint8_t>& Stream) {
    // The stream is cleared here and again after a failure, so it is empty whenever false is
    // returned, even if SaveToStream had written part of it.
    Stream.clear();
    try {
        if (!lookupForReading(Section, Key)) return false;
        value().SaveToStream(Stream);
        return true;
    } catch (const std::exception&) {
        Stream.clear();
        return false;
    }
}

void TTinyDBParams::WriteFile(const std::string& Section, const std::string& FilePath) {
    // The key is the file's name, upper-cased on append, so "/tmp/Logo.png" is kept in Section
    // under "LOGO.PNG".
    lookupForWriting(Section, fileNamePart(FilePath));
    value().LoadFromFile(FilePath);
    table_.Post();
}

void TTinyDBParams::ReadFile(const std::string& Section, const std::string& Key, std::string& OutputPath,
                             const std::string& TargetFolder) {
    OutputPath.clear();
    try {
        if (!lookupForReading(Section, Key)) return;
        // Folder and key are joined as text with no separator added, so TargetFolder "out/" and
        // Key "logo.png" give "out/logo.png".
        std::string path = TargetFolder + Key;
        value().SaveToFile(path);
        // OutputPath is set only after the save succeeded, so an empty OutputPath after the call
        // means no file was written.
        OutputPath = path;
    } catch (const std::exception&) {
        OutputPath.clear();
    }
}

} // namespace somnex
