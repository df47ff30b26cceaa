/*
 * Implements the INI side of a project, with every value going through Ini(), which raises once no
 * file is open. Records are read and written field by field from their TRecordTable. ReadValue and
 * WriteValue are picked by each field's type and, for strings, by its kind: path, Base64 or plain
 * text. OpenWorkingFile keeps the text as opened, and SaveProject merges it with the edited copy
 * into the target, then keeps the target locked. PresentCount trims a list's Count to the entries
 * the file really has.
 */
#include "engine/project/Unit_IniScrProjectFile.h"

#include "brindlewood/EngineError.h"
#include "engine/project/ProjectFileCopy.h"
#include "platform/path/Path.h"
#include "platform/profile/Profile.h"
#include "shared/ini/IniText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace somnex {
namespace {

// WriteFileInfo writes this whatever Version was read, and a file without the key reads as this
// Version.
constexpr char kCurrentVersion[] = "2.0";

} // namespace

TIniFileEx& TIniScrProject::Ini() const {
    // Every INI access goes through here, so a closed or never-opened project raises instead of
    // dereferencing a null IniFile.
    if (!IniFile) throw EngineError("Unable to write to " + FileName);
    return *IniFile;
}

std::string TIniScrProject::ReadPath(std::string_view Section, std::string_view Key) const {
    // The default is always empty, whatever the field's table says, so a missing path reads as
    // empty and stays empty through ExpandPath.
    return ExpandPath(Ini().ReadString(Section, Key, ""));
}

void TIniScrProject::WritePath(std::string_view Section, std::string_view Key, const std::string& Path) {
    Ini().WriteString(Section, Key, MakeRelativePath(Path));
}

int32_t TIniScrProject::PresentCount(std::string_view Section, std::string_view Prefix) const {
    const int32_t count = Ini().ReadInteger(Section, "Count", 0);
    if (count <= 0) return count;
    int64_t present = 0; // one past the highest index present below count
    for (const std::string& key : plat::GetProfileKeys(Ini().FileName(), Section, SIZE_MAX)) {
        // Keeps only keys made of the prefix, compared without case, plus one to ten more
        // characters. With Prefix Flash, Flash3 and flash12 pass; Flash and Flash12345678901 do
        // not.
        if (key.size() <= Prefix.size() || key.size() > Prefix.size() + 10 ||
            !SameText(std::string_view(key).substr(0, Prefix.size()), Prefix))
            continue;
        std::string_view digits = std::string_view(key).substr(Prefix.size());
        if (digits.size() > 1 && digits[0] == '0') continue; // not a key "%d" makes
        int64_t index = 0;
        // A non-digit sets index to -1, and the index >= 0 test keeps it there, so Flash1a is
        // ignored. int64_t holds ten digits, up to 9999999999, without overflow.
        for (char c : digits) index = c >= '0' && c <= '9' && index >= 0 ? index * 10 + (c - '0') : -1;
        // Gaps are not seen: Count 5 with only Flash0 and Flash2 present gives 3, so the message
        // names Flash2 and 3 entries.
        if (index >= 0 && index < count) present = std::max(present, index + 1);
    }
    // CountWarnings_ limits the message to once per section. ReleaseWorkingFile clears it, so the
    // next opened project warns again.
    if (present < count &&
        std::find(CountWarnings_.begin(), CountWarnings_.end(), Section) == CountWarnings_.end()) {
        CountWarnings_.emplace_back(Section);
        std::string last = present ? std::string(Prefix) + std::to_string(present - 1) : "none";
        std::fprintf(stderr, "somnex: %s: [%s] Count is %d, but the last entry present is %s; %lld %s read\n",
                     FileName.c_str(), std::string(Section).c_str(), count, last.c_str(), (long long)present,
                     present == 1 ? "entry is" : "entries are");
    }
    return int32_t(present);
}

bool TIniScrProject::OpenWorkingFile() {
    try {
        // The working copy is read before IniFile is made, and that text is the baseline
        // SaveProject later merges against. Any exception reports false.
        if (!ReadProjectFile(BackupFileName, OpenedText_)) return false;
        IniFile = std::make_unique<TIniFileEx>(BackupFileName, FileName);
        return true;
    } catch (...) {
        return false;
    }
}

bool TIniScrProject::SaveProject(const std::string& Name) {
    // NewProject leaves BackupFileName empty, so a project made that way is refused here.
    if (BackupFileName.empty() || !IniFile) return false;
    std::string edited;
    if (!ReadProjectFile(BackupFileName, edited)) return false;
    std::string target = Name.empty() ? FileName : plat::ExpandFileName(Name);
    // Lines the working copy reads the same as at opening keep their original text; only the edits
    // are carried into the target.
    if (!WriteProjectFile(plat::MergeProfileText(OpenedText_, edited), target, false, BackupFileName))
        return false;
    // The target is locked only after it is written. FileName moves to it only when a new name was
    // given, which also changes the current folder.
    LockSavedFile(target);
    if (!Name.empty()) SetFileName(target);
    return true;
}

void TIniScrProject::SetDefaults() {
    // Brace order follows TFileInfo: IsScrProject true, EditorName Unknow, EditorVersion 1.0,
    // Version kCurrentVersion.
    FileInfo = {true, "Unknow", "1.0", kCurrentVersion};
    // A new project starts with texts to fill in where a file without them reads empty ones.
    ApplyDefaults(ScrInfo);
    ScrInfo.Copyright = "Copyright (C) Your Company. All rights reserved.";
    ScrInfo.Author = "Your Name";
    ScrInfo.Web = "http://www.example.com/";
    ScrInfo.Email = "support@example.com";
}

void TIniScrProject::ReadFileInfo() {
    TIniFileEx& ini = Ini();
    // Set without reading the key, because OpenProject only reads a file that IsProjectFile
    // accepted.
    FileInfo.IsScrProject = true;
    FileInfo.Version = ini.ReadString("FileInfo", "Version", kCurrentVersion);
    FileInfo.EditorName = ini.ReadString("FileInfo", "EditorName", "Unknow");
    FileInfo.EditorVersion = ini.ReadString("FileInfo", "EditorVersion", "1.0");
}

void TIniScrProject::WriteFileInfo() {
    TIniFileEx& ini = Ini();
    ini.WriteBool("FileInfo", "IsScrProject", true);
    ini.WriteString("FileInfo", "Version", kCurrentVersion);
    ini.WriteString("FileInfo", "EditorName", FileInfo.EditorName);
    ini.WriteString("FileInfo", "EditorVersion", FileInfo.EditorVersion);
}

void TIniScrProject::ReadBasic() {
    ReadRecord(ScrInfo);
}

void TIniScrProject::WriteBasic() {
    WriteRecord(ScrInfo);
}

void TIniScrProject::ReadSettings() {
    // Visits only this class's four records. TIniVCVProjectFile adds its own record by calling
    // this first.
    ForEachRecord(SettingsRecords(), [&](auto& r) { ReadRecord(r); });
}

void TIniScrProject::WriteSettings() {
    ForEachRecord(SettingsRecords(), [&](auto& r) { WriteRecord(r); });
}

void TIniScrProject::DefaultSettings() {
    ForEachRecord(SettingsRecords(), [](auto& r) { ApplyDefaults(r); });
}

bool TIniScrProject::ReadValue(std::string_view Section, const char* Key, TFieldKind, bool Default) const {
    return Ini().ReadBool(Section, Key, Default);
}

int32_t TIniScrProject::ReadValue(std::string_view Section, const char* Key, TFieldKind,
                                  int32_t Default) const {
    return Ini().ReadInteger(Section, Key, Default);
}

std::string TIniScrProject::ReadValue(std::string_view Section, const char* Key, TFieldKind Kind,
                                      const std::string& Default) const {
    if (Kind == TFieldKind::Path) return ReadPath(Section, Key);
    if (Kind == TFieldKind::Base64) return Ini().ReadBase64String(Section, Key, Default);
    return Ini().ReadString(Section, Key, Default);
}

void TIniScrProject::WriteValue(std::string_view Section, const char* Key, TFieldKind, bool Value) {
    Ini().WriteBool(Section, Key, Value);
}

void TIniScrProject::WriteValue(std::string_view Section, const char* Key, TFieldKind, int32_t Value) {
    Ini().WriteInteger(Section, Key, Value);
}

void TIniScrProject::WriteValue(std::string_view Section, const char* Key, TFieldKind Kind,
                                const std::string& Value) {
    if (Kind == TFieldKind::Path)
        WritePath(Section, Key, Value);
    else if (Kind == TFieldKind::Base64)
        Ini().WriteBase64String(Section, Key, Value);
    else
        Ini().WriteString(Section, Key, Value);
}

bool TIniScrProject::NewProject(const std::string& Name) {
    // Any open project and its working copy are closed first, so if SetFileName then raises, the
    // object is left with no project open.
    if (Opened || !BackupFileName.empty()) CloseProject();
    SetDefaults();
    SetFileName(Name);
    IniFile = std::make_unique<TIniFileEx>(FileName);
    return true;
}

bool TIniScrProject::CloseProject() {
    IniFile.reset();
    return TScrProjectFile::CloseProject();
}

bool TIniScrProject::IsProjectFile(const std::string& Name) {
    return TIniFileEx(Name).ReadBool("FileInfo", "IsScrProject", false);
}

} // namespace somnex
