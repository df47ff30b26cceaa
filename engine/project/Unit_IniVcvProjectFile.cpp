/*
 * Stores the movie list in section Flashs. FlashN holds a name and a relative path joined by
 * kSeparator, AttachN holds the attached paths each followed by it, and Count holds the length,
 * trimmed by PresentCount on reading. The settings add FlashSetting after the base's four records.
 */
#include "engine/project/Unit_IniVcvProjectFile.h"

#include "brindlewood/EngineError.h"
#include "shared/ini/IniText.h"

namespace somnex {
namespace {

constexpr char kSeparator[] = "\x15";

} // namespace

int32_t TIniVCVProjectFile::GetFlashCount() const {
    return PresentCount("Flashs", "Flash");
}

void TIniVCVProjectFile::SetFlashCount(int32_t N) {
    // Writes Count as given, but GetFlashCount still reads no further than the last FlashN
    // present.
    Ini().WriteInteger("Flashs", "Count", N);
}

TFlashRec TIniVCVProjectFile::ReadFlash(int32_t Index) const {
    // A value of Intro, the separator, then media/a.swf reads as Intro and media/a.swf expanded
    // against the current folder. Any fields after the second are ignored.
    auto f = SplitToList(Ini().ReadString("Flashs", "Flash" + std::to_string(Index), ""), kSeparator);
    if (f.size() < 2) throw EngineError("List index out of bounds (" + std::to_string(f.size()) + ")");
    return {f[0], ExpandPath(f[1])};
}

void TIniVCVProjectFile::WriteFlash(int32_t Index, const TFlashRec& Rec) {
    Ini().WriteString("Flashs", "Flash" + std::to_string(Index),
                      Rec.Name + kSeparator + MakeRelativePath(Rec.FileName));
}

std::vector<std::string> TIniVCVProjectFile::ReadAttachments(int32_t Index) const {
    auto list = SplitToList(Ini().ReadString("Flashs", "Attach" + std::to_string(Index), ""), kSeparator);
    for (auto& item : list) item = ExpandPath(item);
    return list;
}

void TIniVCVProjectFile::WriteAttachments(int32_t Index, const std::vector<std::string>& List) {
    std::string text;
    for (const auto& item : List) text += MakeRelativePath(item) + kSeparator;
    Ini().WriteString("Flashs", "Attach" + std::to_string(Index), text);
}

void TIniVCVProjectFile::ReadSettings() {
    // The base records go first, then FlashSetting.
    TIniScrProject::ReadSettings();
    ReadRecord(FlashSetting);
}

void TIniVCVProjectFile::WriteSettings() {
    TIniScrProject::WriteSettings();
    WriteRecord(FlashSetting);
}

void TIniVCVProjectFile::DefaultSettings() {
    TIniScrProject::DefaultSettings();
    ApplyDefaults(FlashSetting);
}

} // namespace somnex
