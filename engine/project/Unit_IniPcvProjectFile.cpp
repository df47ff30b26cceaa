/*
 * Reads and writes the slideshow project's image and music lists and its settings records in the
 * INI file. Each image is one line of fields joined by a separator that depends on the version.
 * Lines from version 2.0 on hold 18 fields in the order that ReadImage and WriteImage share. Older
 * lines use another order, which ReadOlderImage maps and fills with defaults. The settings steps
 * first run the base class, then loop over SettingsRecords with the field-table helpers.
 */
#include "engine/project/Unit_IniPcvProjectFile.h"

#include "brindlewood/EngineError.h"
#include "platform/path/Path.h"
#include "shared/ini/FontText.h"
#include "shared/ini/IniText.h"

namespace somnex {
namespace {

const char* SectionOf(TListKind List) {
    // Any kind other than Images maps to the Music section.
    return List == TListKind::Images ? "Images" : "Music";
}

std::string ImageKey(int32_t Index) {
    return "Image" + std::to_string(Index);
}

[[noreturn]] void OutOfBounds(size_t Index) {
    throw EngineError("List index out of bounds (" + std::to_string(Index) + ")");
}

uint8_t LowByte(const std::string& Text) {
    // Keeps the low 8 bits, so "300" gives 44.
    return uint8_t(StrToInt(Text) & 0xFF);
}

int32_t InRange(int32_t Value, int32_t Low, int32_t High) {
    // An out-of-range value gives 0, not the nearest bound: InRange(12, 0, 9) is 0.
    return Value < Low || Value > High ? 0 : Value;
}

} // namespace

std::string TIniPCVProjectFile::Separator() const {
    // Versions compare as text: before "1.4", fields split on '|', and from then on on the byte
    // 0x15.
    return FileInfo.Version < "1.4" ? "|" : "\x15";
}

int32_t TIniPCVProjectFile::GetListCount(TListKind List) const {
    // PresentCount takes the section and the key stem; the Count key that SetListCount writes is
    // not read back here.
    return PresentCount(SectionOf(List), List == TListKind::Images ? "Image" : "Music");
}

void TIniPCVProjectFile::SetListCount(TListKind List, int32_t N) {
    Ini().WriteInteger(SectionOf(List), "Count", N);
}

void TIniPCVProjectFile::ReadImage(int32_t Index, TImageRec& Rec) const {
    // A missing key reads as an empty line, which has too few fields and so raises.
    std::vector<std::string> f = SplitToList(Ini().ReadString("Images", ImageKey(Index), ""), Separator());
    if (FileInfo.Version < "2.0") return ReadOlderImage(f, Rec);
    // Fewer than 18 fields raise with the count found; any extra fields are ignored.
    if (f.size() < 18) OutOfBounds(f.size());
    // The current folder is fetched once and used for all four paths.
    const std::string cwd = plat::GetCurrentFolder();
    Rec.FileName = ExpandPath(f[0], cwd);
    Rec.Caption = BrToLineBreaks(f[1]);
    Rec.CaptionFont = f[2];
    Rec.CaptionAlign = StrToInt(f[3]);
    Rec.CaptionPos = StrToInt(f[4]);
    Rec.OverlayMode = StrToInt(f[5]);
    Rec.OverlayFile = ExpandPath(f[6], cwd);
    // Byte fields keep their low 8 bits, and Transparent is true when that byte is nonzero.
    Rec.Transparent = LowByte(f[7]) != 0;
    Rec.MaskFile = ExpandPath(f[8], cwd);
    Rec.Opacity = LowByte(f[9]);
    Rec.LogoPos = StrToInt(f[10]);
    Rec.LogoFile = ExpandPath(f[11], cwd);
    Rec.LogoAlpha = LowByte(f[12]);
    Rec.LogoTransform = StrToInt(f[13]);
    Rec.Interval = StrToInt(f[14]);
    Rec.TransformID = StrToInt(f[15]);
    Rec.EffectStep = StrToInt(f[16]);
    Rec.EffectDelay = StrToInt(f[17]);
}

void TIniPCVProjectFile::ReadOlderImage(const std::vector<std::string>& f, TImageRec& Rec) const {
    const size_t n = f.size();
    // Old lines begin with the caption and then the file name. The font follows as seven fields,
    // which FontToText joins into one font text.
    if (n < 9) OutOfBounds(n);
    Rec.Caption = BrToLineBreaks(f[0]);
    Rec.FileName = ExpandPath(f[1]);
    TFontInfo font;
    font.Name = f[2];
    font.Size = StrToInt(f[3]);
    font.Color = StrToInt(f[4]);
    font.Bold = f[5] != "0";
    font.Italic = f[6] != "0";
    font.Underline = f[7] != "0";
    font.StrikeOut = f[8] != "0";
    Rec.CaptionFont = FontToText(font, true);
    // Optional groups depend on the field count: 12 adds transparency, mask and opacity (else
    // opacity 100); 14 adds the overlay; 15 the caption alignment; 17 the logo position and file;
    // exactly 18 the logo alpha.
    Rec.Transparent = n >= 12 && LowByte(f[9]) != 0;
    Rec.MaskFile = n >= 12 ? ExpandPath(f[10]) : std::string();
    Rec.Opacity = n >= 12 ? LowByte(f[11]) : uint8_t(100);
    Rec.OverlayMode = n >= 14 ? StrToInt(f[12]) : 0;
    Rec.OverlayFile = n >= 14 ? ExpandPath(f[13]) : std::string();
    Rec.CaptionAlign = n >= 15 ? InRange(StrToInt(f[14]), 0, 2) : 0;
    Rec.LogoPos = n > 16 ? InRange(StrToInt(f[15]), 0, 9) : 0;
    Rec.LogoFile = n > 16 ? ExpandPath(f[16]) : std::string();
    Rec.LogoAlpha = n == 18 ? LowByte(f[17]) : uint8_t(0);
    Rec.CaptionPos = -1;
    Rec.TransformID = -1;
    // Older lines predate these fields: no logo transform, the project's effect and interval.
    Rec.LogoTransform = -1;
    Rec.EffectStep = Effect.EffectStep;
    Rec.EffectDelay = Effect.EffectDelay;
    Rec.Interval = 0;
}

void TIniPCVProjectFile::WriteImage(int32_t Index, const TImageRec& Rec) {
    const std::string sep = Separator();
    std::string line;
    line.reserve(256);
    // Each field, the last one included, is followed by the separator, so the line ends with one.
    auto add = [&](const std::string& field) {
        line += field;
        line += sep;
    };
    auto num = [&](int32_t value) { add(std::to_string(value)); };
    // Written in the same 18-field order that ReadImage expects, with paths stored relative.
    add(MakeRelativePath(Rec.FileName));
    add(LineBreaksToBr(Rec.Caption));
    add(Rec.CaptionFont);
    num(Rec.CaptionAlign);
    num(Rec.CaptionPos);
    num(Rec.OverlayMode);
    add(MakeRelativePath(Rec.OverlayFile));
    add(Rec.Transparent ? "1" : "0");
    add(MakeRelativePath(Rec.MaskFile));
    num(Rec.Opacity);
    num(Rec.LogoPos);
    add(MakeRelativePath(Rec.LogoFile));
    num(Rec.LogoAlpha);
    num(Rec.LogoTransform);
    num(Rec.Interval);
    num(Rec.TransformID);
    num(Rec.EffectStep);
    num(Rec.EffectDelay);
    // Fields that read as the line held them keep their bytes, so the stored line is what counts.
    const size_t stored = Ini().StoredForm("Images", ImageKey(Index), line).size();
    // The limit is checked on the line as StoredForm would store it, not on line itself. Going
    // over raises before WriteString, so the old line stays.
    if (stored > TIniFileEx::kMaxValueLength)
        throw EngineError("Picture " + std::to_string(Index) +
                          " cannot be written: its line (file names, caption and font together) would be " +
                          std::to_string(stored) + " characters long, and a line can hold at most " +
                          std::to_string(TIniFileEx::kMaxValueLength) + ". Nothing was written.");
    Ini().WriteString("Images", ImageKey(Index), line);
}

std::string TIniPCVProjectFile::ReadMusic(int32_t Index) const {
    // Index 3 reads key Music3; ReadPath and WritePath convert the path.
    return ReadPath("Music", "Music" + std::to_string(Index));
}

void TIniPCVProjectFile::WriteMusic(int32_t Index, const std::string& Path) {
    WritePath("Music", "Music" + std::to_string(Index), Path);
}

void TIniPCVProjectFile::ClearLists() {
    TIniFileEx& ini = Ini();
    // Only the two list sections are erased, each only if present; the settings sections stay.
    if (ini.SectionExists("Images")) ini.EraseSection("Images");
    if (ini.SectionExists("Music")) ini.EraseSection("Music");
}

void TIniPCVProjectFile::ReadSettings() {
    // The base settings come first, then each slideshow record in SettingsRecords order.
    TIniScrProject::ReadSettings();
    ForEachRecord(SettingsRecords(), [&](auto& r) { ReadRecord(r); });
}

void TIniPCVProjectFile::WriteSettings() {
    TIniScrProject::WriteSettings();
    ForEachRecord(SettingsRecords(), [&](auto& r) { WriteRecord(r); });
}

void TIniPCVProjectFile::DefaultSettings() {
    TIniScrProject::DefaultSettings();
    // Every field of every record takes its table default.
    ForEachRecord(SettingsRecords(), [](auto& r) { ApplyDefaults(r); });
}

bool TIniPCVProjectFile::IsProjectFile(const std::string& Name) {
    TIniFileEx ini(Name);
    // A file with no version reads as "1.0", below "2.0", so it counts as a project; from 2.0 on,
    // IsScrProject decides.
    if (ini.ReadString("FileInfo", "Version", "1.0") < "2.0") return true;
    return ini.ReadBool("FileInfo", "IsScrProject", false);
}

} // namespace somnex
