/*
 * Maps the slideshow project's six settings sections onto plain records. Each record is paired
 * with a TRecordTable that gives its INI section and, for each field, the key, kind and default.
 * TIniPCVProjectFile holds one instance of each record, and SettingsRecords ties them together so
 * a single lambda can visit all six. The picture and music lists are reached by index through the
 * count, read and write methods. ReadOlderImage fills a record from a line that has already been
 * split into its fields.
 */
#pragma once
// TIniPCVProjectFile: the slideshow project, with its six settings sections and the picture and
// music lists, which are never held in memory: each list access reads or writes one INI value.
#include "engine/project/Unit_IniScrProjectFile.h"

namespace somnex {

// Fields of the SplashScreen section. These zero initialisers are not the file defaults:
// ReadRecord gives a missing key its table default, such as 118 for SplashTransformID.
struct TSplashScreen {
    bool UseSplashScreen = false;
    std::string SplashScreen;
    int32_t SplashTransformID = 0;
    int32_t SplashScreenInterval = 0;
    std::string SplashScreenSound;
};

struct TImageSetting {
    int32_t IntervalMode = 0;
    int32_t Interval = 0;
    int32_t SizeMode = 0;
    int32_t CaptionPos = 0;
    int32_t OrderMode = 0;
    int32_t ImagePos = 0;
    bool ClearOldImage = false;
};

struct TMusicSetting {
    bool MuteSound = false;
    int32_t PlayMode = 0;
    int32_t OrderMode = 0;
    bool IsLoop = false;
    int32_t Pause = 0;
};

struct TScreenSaverBackground {
    int32_t BackgroundMode = 0;
    int32_t BackgroundColor = 0;
    int32_t GradientDirection = 0;
    int32_t GradientColor_01 = 0;
    int32_t GradientColor_02 = 0;
    int32_t ImageWallpaperMode = 0;
    std::string ImageFile;
};

struct TScreensaverEffect {
    int32_t EffectMode = 0;
    std::string CustomEffect;
    int32_t OrderMode = 0;
    int32_t EffectStep = 0;
    int32_t EffectDelay = 0;
};

struct TBuildSetting {
    int32_t ImageWidth = 0;
    int32_t ImageHeight = 0;
    int32_t ImageQuality = 0;
    bool Compress = false;
};

/// One picture of the slideshow; paths are full paths, caption lines end with CR LF.
struct TImageRec {
    std::string FileName;
    std::string Caption;
    std::string CaptionFont;
    int32_t CaptionAlign = 0;
    int32_t CaptionPos = 0;
    int32_t OverlayMode = 0;
    std::string OverlayFile;
    bool Transparent = false;
    std::string MaskFile;
    // Opacity and LogoAlpha are bytes, so any value they carry lies in 0 to 255.
    uint8_t Opacity = 0;
    int32_t LogoPos = 0;
    std::string LogoFile;
    uint8_t LogoAlpha = 0;
    int32_t LogoTransform = 0;
    int32_t TransformID = 0;
    int32_t EffectStep = 0;
    int32_t EffectDelay = 0;
    int32_t Interval = 0;
};

template <>
struct TRecordTable<TSplashScreen> : TTableBase<TSplashScreen> {
    static constexpr const char* Section = "SplashScreen";
    // A PathField takes no default: a missing key reads as an empty string, which ExpandPath keeps
    // empty. A written path is stored relative to ProjectDir.
    static constexpr TField<R> Fields[] = {
        BoolField("UseSplashScreen", &R::UseSplashScreen, false),
        PathField("SplashScreen", &R::SplashScreen),
        IntField("SplashTransformID", &R::SplashTransformID, 118),
        IntField("SplashScreenInterval", &R::SplashScreenInterval, 2),
        PathField("SplashScreenSound", &R::SplashScreenSound),
    };
};

template <>
struct TRecordTable<TImageSetting> : TTableBase<TImageSetting> {
    static constexpr const char* Section = "ImageSetting";
    // WriteRecord writes the keys in this table order, not in member order, so OrderMode comes
    // first even though it is the fifth member.
    static constexpr TField<R> Fields[] = {
        IntField("OrderMode", &R::OrderMode, 0),
        IntField("IntervalMode", &R::IntervalMode, 0),
        IntField("Interval", &R::Interval, 5),
        IntField("SizeMode", &R::SizeMode, 2),
        IntField("CaptionPos", &R::CaptionPos, 3),
        IntField("ImagePos", &R::ImagePos, 0),
        BoolField("ClearOldImage", &R::ClearOldImage, false),
    };
};

template <>
struct TRecordTable<TMusicSetting> : TTableBase<TMusicSetting> {
    static constexpr const char* Section = "MusicSetting";
    // IsLoop is the only Boolean here whose default is true, so a file without the key loops the
    // music.
    static constexpr TField<R> Fields[] = {
        BoolField("MuteSound", &R::MuteSound, false),
        IntField("PlayMode", &R::PlayMode, 0),
        IntField("OrderMode", &R::OrderMode, 0),
        BoolField("IsLoop", &R::IsLoop, true),
        IntField("Pause", &R::Pause, 5),
    };
};

template <>
struct TRecordTable<TScreenSaverBackground> : TTableBase<TScreenSaverBackground> {
    static constexpr const char* Section = "BackgroundSetting";
    static constexpr TField<R> Fields[] = {
        IntField("BackgroundMode", &R::BackgroundMode, 2),
        IntField("BackgroundColor", &R::BackgroundColor, 0),
        IntField("GradientDirection", &R::GradientDirection, 2),
        IntField("GradientColor_01", &R::GradientColor_01, 0),
        IntField("GradientColor_02", &R::GradientColor_02, 16744576),
        IntField("ImageWallpaperMode", &R::ImageWallpaperMode, 0),
        PathField("ImageFile", &R::ImageFile),
    };
};

template <>
struct TRecordTable<TScreensaverEffect> : TTableBase<TScreensaverEffect> {
    static constexpr const char* Section = "EffectSetting";
    // CustomEffect is a TextField: it is stored as written, with neither path expansion nor
    // Base64.
    static constexpr TField<R> Fields[] = {
        IntField("EffectMode", &R::EffectMode, 1),    TextField("CustomEffect", &R::CustomEffect, ""),
        IntField("OrderMode", &R::OrderMode, 1),      IntField("EffectStep", &R::EffectStep, 4),
        IntField("EffectDelay", &R::EffectDelay, 40),
    };
};

template <>
struct TRecordTable<TBuildSetting> : TTableBase<TBuildSetting> {
    static constexpr const char* Section = "BuildSetting";
    // A file without this section builds at 800 by 600, quality 80, compressed.
    static constexpr TField<R> Fields[] = {
        IntField("ImageWidth", &R::ImageWidth, 800),
        IntField("ImageHeight", &R::ImageHeight, 600),
        IntField("ImageQuality", &R::ImageQuality, 80),
        BoolField("Compress", &R::Compress, true),
    };
};

// Selects which of the two lists GetListCount and SetListCount address.
enum class TListKind { Images, Music };

class TIniPCVProjectFile : public TIniScrProject {
public:
    TSplashScreen SplashScreen;
    TImageSetting ImageSetting;
    TMusicSetting MusicSetting;
    TScreenSaverBackground Background;
    TScreensaverEffect Effect;
    TBuildSetting BuildSetting;

    int32_t GetListCount(TListKind List) const;
    void SetListCount(TListKind List, int32_t N);
    /// Reads any of the three line generations; raises "List index out of bounds (%d)" for a short
    /// or missing line and "'%s' is not a valid integer value" for a bad number.
    void ReadImage(int32_t Index, TImageRec& Rec) const;
    /// Writes the newest line generation.
    void WriteImage(int32_t Index, const TImageRec& Rec);
    std::string ReadMusic(int32_t Index) const;
    void WriteMusic(int32_t Index, const std::string& Path);

    void ClearLists() override;
    void ReadSettings() override;
    void WriteSettings() override;
    void DefaultSettings() override;
    /// Files older than version 2.0 count without the IsScrProject key.
    bool IsProjectFile(const std::string& FileName) override;

    /// "|" for versions below 1.4, else the character 21.
    std::string Separator() const;

private:
    // std::tie returns references, so whatever runs over this tuple reads into or writes from the
    // members themselves, in the order listed.
    auto SettingsRecords() {
        return std::tie(SplashScreen, ImageSetting, MusicSetting, Background, Effect, BuildSetting);
    }
    // Fills Rec from a line that has already been split into its fields.
    void ReadOlderImage(const std::vector<std::string>& Fields, TImageRec& Rec) const;
};

} // namespace somnex
