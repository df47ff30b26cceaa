#pragma once
// TIniScrProject: a project kept in an INI file, with the sections both products share
// (FileInfo, Basic, ControlSetting, InterfaceSetting, InternetBanner, PlayerLogoSetting).
#include "engine/project/FieldTable.h"
#include "engine/project/Unit_ScrProjectFile.h"
#include "shared/ini/IniFileEx.h"

#include <memory>
#include <vector>

namespace somnex {

struct TControlSetting {
    bool ShowMouseCursor = false;
    bool AllowMouseEvent = false;
    bool UseSetting = false;
    bool RestoreMouse = false;
    bool RestoreNormalKey = false;
    bool RestoreCustom = false;
    bool AutoAdjust = false;
    int32_t CustomKey = 0;
    int32_t MouseSensitvity = 0;
};

struct TScreenSaverInterface {
    std::string Icon;
    bool UsePreview = false;
    bool ShowAuthorName = false;
    bool ShowScrName = false;
    int32_t PreviewType = 0;
    std::string PreviewMediaFile;
};

struct TInternetBanner {
    bool UseInternetBanner = false;
    std::string BannerImage;
    std::string BannerTip;
    std::string BannerURL;
};

struct TPlayerLogo {
    bool Customize = false;
    std::string LogoPic_Nor;
    std::string LogoPic_In;
    std::string LogoPic_Clk;
    bool EnableTran = false;
    int32_t OnClickMode = 0;
    std::string LogoHint;
    std::string LogoComments;
};

template <>
struct TRecordTable<TScrInfo> : TTableBase<TScrInfo> {
    static constexpr const char* Section = "Basic";
    static constexpr TField<R> Fields[] = {
        TextField("Name", &R::Name, "Untitled"), TextField("Copyright", &R::Copyright, ""),
        TextField("Author", &R::Author, ""),     PathField("AuthorPhoto", &R::AuthorPhoto),
        TextField("Web", &R::Web, ""),           TextField("Email", &R::Email, ""),
        Base64Field("Readme", &R::Readme),
    };
};

template <>
struct TRecordTable<TControlSetting> : TTableBase<TControlSetting> {
    static constexpr const char* Section = "ControlSetting";
    static constexpr TField<R> Fields[] = {
        BoolField("ShowMouseCursor", &R::ShowMouseCursor, false),
        BoolField("AllowMouseEvent", &R::AllowMouseEvent, false),
        BoolField("UseSetting", &R::UseSetting, true),
        BoolField("AutoAdjust", &R::AutoAdjust, false),
        BoolField("RestoreMouse", &R::RestoreMouse, true),
        BoolField("RestoreNormalKey", &R::RestoreNormalKey, true),
        BoolField("RestoreCustom", &R::RestoreCustom, false),
        IntField("CustomKey", &R::CustomKey, 0),
        IntField("MouseSensitvity", &R::MouseSensitvity, 40),
    };
};

template <>
struct TRecordTable<TScreenSaverInterface> : TTableBase<TScreenSaverInterface> {
    static constexpr const char* Section = "InterfaceSetting";
    static constexpr TField<R> Fields[] = {
        TextField("Icon", &R::Icon, ""),
        BoolField("UsePreview", &R::UsePreview, false),
        IntField("PreviewType", &R::PreviewType, 0),
        PathField("PreviewMediaFile", &R::PreviewMediaFile),
        BoolField("ShowAuthorName", &R::ShowAuthorName, false),
        BoolField("ShowScrName", &R::ShowScrName, false),
    };
};

template <>
struct TRecordTable<TInternetBanner> : TTableBase<TInternetBanner> {
    static constexpr const char* Section = "InternetBanner";
    static constexpr bool OnlyWhenOn = true;
    static constexpr TField<R> Fields[] = {
        BoolField("UseInternetBanner", &R::UseInternetBanner, false),
        PathField("BannerImage", &R::BannerImage),
        TextField("BannerTip", &R::BannerTip, ""),
        TextField("BannerURL", &R::BannerURL, ""),
    };
};

template <>
struct TRecordTable<TPlayerLogo> : TTableBase<TPlayerLogo> {
    static constexpr const char* Section = "PlayerLogoSetting";
    static constexpr bool OnlyWhenOn = true;
    static constexpr TField<R> Fields[] = {
        BoolField("Customize", &R::Customize, false),   PathField("LogoPic_Nor", &R::LogoPic_Nor),
        PathField("LogoPic_In", &R::LogoPic_In),        PathField("LogoPic_Clk", &R::LogoPic_Clk),
        BoolField("EnableTran", &R::EnableTran, false), IntField("OnClickMode", &R::OnClickMode, -1),
        TextField("LogoHint", &R::LogoHint, ""),        TextField("LogoComments", &R::LogoComments, ""),
    };
};

class TIniScrProject : public TScrProjectFile {
public:
    ~TIniScrProject() override = default;

    /// On the working copy after OpenProject, on the project file after NewProject, else null.
    std::unique_ptr<TIniFileEx> IniFile;
    TControlSetting ControlSetting;
    TScreenSaverInterface InterfaceSetting;
    TInternetBanner InternetBanner;
    TPlayerLogo PlayerLogo;

    bool OpenWorkingFile() override;
    void SetDefaults() override;
    void ReadFileInfo() override;
    void WriteFileInfo() override;
    void ReadBasic() override;
    void WriteBasic() override;
    void ReadSettings() override;
    void WriteSettings() override;
    /// Every settings record as a file without its section reads it.
    virtual void DefaultSettings();
    /// Writes straight into FileName; no working copy, Opened stays false. Always true.
    bool NewProject(const std::string& FileName) override;
    /// Writes the project file as it was opened, changed only where the working copy now reads
    /// differently: every line, list field and byte no edit touched stays as it was (Windows-1252
    /// text, line ends, long lines, text after a NUL, later sections of the same name).
    bool SaveProject(const std::string& FileName) override;
    bool CloseProject() override;
    /// FileInfo's IsScrProject of that file.
    bool IsProjectFile(const std::string& FileName) override;

protected:
    void ReleaseWorkingFile() override {
        IniFile.reset();
        OpenedText_.clear();
        CountWarnings_.clear();
    }
    /// The open INI file, or the error a write to a closed project raises.
    TIniFileEx& Ini() const;
    /// Path kind: relative when written, expanded when read.
    std::string ReadPath(std::string_view Section, std::string_view Key) const;
    void WritePath(std::string_view Section, std::string_view Key, const std::string& Path);
    /// A record's section by its table: a missing key reads as the field's default.
    template <class R>
    void ReadRecord(R& Record) const;
    template <class R>
    void WriteRecord(const R& Record);
    /// The list's "Count", but no further than its last entry present (Prefix followed by the
    /// index), so a count far past the lines there costs nothing; a count cut so is told once per
    /// opened project on standard error.
    int32_t PresentCount(std::string_view Section, std::string_view Prefix) const;

private:
    auto SettingsRecords() { return std::tie(ControlSetting, InterfaceSetting, InternetBanner, PlayerLogo); }

    bool ReadValue(std::string_view Section, const char* Key, TFieldKind Kind, bool Default) const;
    int32_t ReadValue(std::string_view Section, const char* Key, TFieldKind Kind, int32_t Default) const;
    std::string ReadValue(std::string_view Section, const char* Key, TFieldKind Kind,
                          const std::string& Default) const;
    void WriteValue(std::string_view Section, const char* Key, TFieldKind Kind, bool Value);
    void WriteValue(std::string_view Section, const char* Key, TFieldKind Kind, int32_t Value);
    void WriteValue(std::string_view Section, const char* Key, TFieldKind Kind, const std::string& Value);

    mutable std::vector<std::string> CountWarnings_; // sections whose count was cut and told
    std::string OpenedText_;                         // the project file as the working copy was made from it
};

template <class R>
void TIniScrProject::ReadRecord(R& Record) const {
    using T = TRecordTable<R>;
    for (const TField<R>& f : T::Fields)
        VisitField(f, Record,
                   [&](auto& field, const auto& def) { field = ReadValue(T::Section, f.Key, f.Kind, def); });
}

template <class R>
void TIniScrProject::WriteRecord(const R& Record) {
    using T = TRecordTable<R>;
    static_assert(!T::OnlyWhenOn || T::Fields[0].Kind == TFieldKind::Bool,
                  "the first field switches the section");
    if (T::OnlyWhenOn && !(Record.*T::Fields[0].Flag)) {
        Ini().EraseSection(T::Section);
        return;
    }
    for (const TField<R>& f : T::Fields)
        VisitField(f, Record,
                   [&](const auto& field, const auto&) { WriteValue(T::Section, f.Key, f.Kind, field); });
}

} // namespace somnex
