#pragma once
// The parameter database a build packs into a screensaver, with every setting the player reads.
// The media libraries beside it are in ScrLibFiles.h.
#include "engine/compiler/ScrFilePassword.h"
#include "engine/project/Unit_IniPcvProjectFile.h"
#include "engine/project/Unit_IniScrProjectFile.h"
#include "engine/project/Unit_IniVcvProjectFile.h"
#include "engine/store/TTinyDatabase.h"
#include "engine/store/Unit_DBParams.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace somnex {

inline constexpr const char* kParamsFileComment = "Brindlewood DBParamsFile";

struct TEditorVersion {
    bool CanModifyParams = false;
    std::string Editor;
    std::string Version;
};

// What PictureToJpeg makes of a picture.
enum TPictureKind : int32_t {
    pkWallpaper = 0,   // the picture's own size
    pkAuthorPhoto = 1, // 160 x 120
    pkPreview = 2,     // 152 x 122
    pkSplash = 3,      // unchanged
    pkBanner = 4,      // 350 x 50
};

class TScrBaseParamsFile {
public:
    TScrBaseParamsFile() = default;
    virtual ~TScrBaseParamsFile();
    TScrBaseParamsFile(const TScrBaseParamsFile&) = delete;
    TScrBaseParamsFile& operator=(const TScrBaseParamsFile&) = delete;

    virtual void SaveVariant(TDBParams& Store);
    virtual void LoadVariant(TDBParams& Store);
    // Deletes the temporary files LoadVariant made when asked, then closes the store.
    virtual void CloseParamsFile(bool DeleteTemps);

    // Creates the database when it does not exist, then opens it.
    void CreateParamsFile(const std::string& FileName);
    // Opens an existing database unless the store is already open.
    void OpenParamsFile(const std::string& FileName);
    // The common sections, then SaveVariant. Picture and store errors reach the caller.
    bool SaveCommon();
    // Replaces Stream by a JPEG of the picture made for `Kind` (TPictureKind) at JpegQuality,
    // first corrected to 90 when outside 80..95. Load and encode errors reach the caller.
    bool PictureToJpeg(const std::string& FileName, int32_t Kind, std::vector<uint8_t>& Stream);
    // Tells about a file SaveCommon leaves out of the package, and why.
    std::function<void(const std::string& Text)> OnWarning;

    // Entries 3, 4 and 5: the wallpaper, splash picture and splash sound LoadVariant wrote.
    std::array<std::string, 9> TempFiles;
    std::string TempFolder; // ends with a separator
    int32_t JpegQuality = 0;
    TTinyDBParams Store;
    bool ProcessValues = false;

    TEditorVersion EditorInfo;
    TScrInfo ScrInfo;
    TControlSetting ControlSetting;
    TScreenSaverInterface InterfaceSetting;
    TInternetBanner InternetBanner;
    TPlayerLogo PlayerLogo;

protected:
    // What is packed is what its slot says: a picture that decodes, a sound or movie recognised
    // by its header, and only from a regular file. Anything else is left out with a warning.
    bool PackedPicture(const std::string& FileName, int32_t Kind, const char* What,
                       std::vector<uint8_t>& Jpeg);
    // The file's bytes when it is a picture that decodes, else empty with a warning.
    bool PackedPictureFile(const std::string& FileName, const char* What, std::vector<uint8_t>& Bytes);
    bool PackableMedia(const std::string& FileName, int Use, const char* What);
    void Warn(const std::string& Text) const;
};

class TScrPcvParamsFile : public TScrBaseParamsFile {
public:
    void SaveVariant(TDBParams& Store) override;
    void LoadVariant(TDBParams& Store) override;

    int32_t ImageCount = 0;
    int32_t MusicCount = 0; // 0 when the music is muted
    int32_t Width = 0;
    int32_t Height = 0;
    TImageSetting ImageSetting;
    TMusicSetting MusicSetting;
    TScreenSaverBackground Background;
    TSplashScreen SplashScreen; // SplashScreen.SplashScreen: the prepared splash picture
    TScreensaverEffect Effect;
};

class TScrVcvParamsFile : public TScrBaseParamsFile {
public:
    void SaveVariant(TDBParams& Store) override;
    void LoadVariant(TDBParams& Store) override;

    int32_t FlashCount = 0;
    TScreenSaverFlash FlashSetting;
};

} // namespace somnex
