/*
 * Writes and reads the parameter database of a screensaver package: the shared control, version,
 * basic, preview, banner and logo sections, then through SaveVariant and LoadVariant the slideshow
 * or movie sections. Pictures meant for the database are loaded, sized by kind and encoded as
 * JPEG, while logo images go in as their own bytes after a decode check. Anything that cannot be
 * packed is reported through OnWarning and left out, and the settings that depend on it are then
 * not written. Reading writes the stored splash, sound and wallpaper into TempFolder and records
 * them in TempFiles, so CloseParamsFile(true) can delete them.
 */
#include "engine/compiler/Unit_ScrFileObj.h"

#include "brindlewood/EngineError.h"
#include "engine/compiler/PackageFile.h"
#include "engine/compiler/ParamsTables.h"
#include "engine/decoders/JpegCodec.h"
#include "engine/decoders/PictureFormats.h"
#include "engine/imaging/ImgOps.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/RegularFile.h"
#include "platform/media/MediaSniff.h"
#include "platform/raster/Canvas.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace somnex {

namespace {

// The size is checked against the package limit before the buffer is allocated; the buffer is then
// cut to what Read returned, in case the file got shorter meanwhile.
std::vector<uint8_t> fileBytes(const std::string& path) {
    plat::RegularFile in;
    std::string why;
    if (!in.Open(path, why)) throw EngineError("Cannot open file \"" + path + "\": " + why);
    if (in.Size() > kPackageDataLimit)
        throw EngineError("Cannot read file \"" + path + "\": it is too large");
    std::vector<uint8_t> bytes(size_t(in.Size()));
    long long got = in.Read(bytes.data(), bytes.size());
    if (got < 0) throw EngineError("Cannot read file \"" + path + "\"");
    bytes.resize(size_t(got));
    return bytes;
}

void saveBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // trunc replaces an existing file of the same name.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw EngineError("Cannot create file \"" + path + "\"");
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    // Checked after close so errors reported while buffered data is flushed are caught too; the
    // partial file is deleted before the throw.
    if (!out) {
        plat::DeleteFile(path);
        throw EngineError("Cannot write file \"" + path + "\"");
    }
}

} // namespace

// ---- Base ----

TScrBaseParamsFile::~TScrBaseParamsFile() {
    try {
        // Only an open store is closed, and then its temporaries are deleted too.
        if (Store.IsOpen()) TScrBaseParamsFile::CloseParamsFile(true);
    } catch (const std::exception&) {
        // Nothing sensible is left to do for a close that fails while the object goes away.
    }
}

// Empty in the base: a file without a variant writes and reads only the common sections.
void TScrBaseParamsFile::SaveVariant(TDBParams&) {}
void TScrBaseParamsFile::LoadVariant(TDBParams&) {}

void TScrBaseParamsFile::CloseParamsFile(bool DeleteTemps) {
    // Empty slots in TempFiles are skipped, as are files already gone.
    if (DeleteTemps)
        for (const std::string& f : TempFiles)
            if (!f.empty() && plat::FileExists(f)) plat::DeleteFile(f);
    Store.Close();
}

void TScrBaseParamsFile::CreateParamsFile(const std::string& FileName) {
    // Only creation copies ProcessValues into the store; OpenParamsFile leaves the store's setting
    // as it is.
    Store.ProcessValues = ProcessValues;
    Store.Password = kScrFilePassword;
    Store.Open(FileName);
}

void TScrBaseParamsFile::OpenParamsFile(const std::string& FileName) {
    // Returns without a word for a missing file or an already open store, so right after
    // CreateParamsFile this does nothing.
    if (!plat::FileExists(FileName) || Store.IsOpen()) return;
    Store.Password = kScrFilePassword;
    Store.Open(FileName);
}

bool TScrBaseParamsFile::PictureToJpeg(const std::string& FileName, int32_t Kind,
                                       std::vector<uint8_t>& Stream) {
    // Out-of-range qualities are replaced in the member itself: 75 or 100 become 90 while 85
    // stays, and later calls see the stored value.
    if (JpegQuality < 80 || JpegQuality > 95) JpegQuality = 90;
    // Unknown kinds throw before any file is read; PackedPicture turns the throw into a warning.
    if (Kind < pkWallpaper || Kind > pkBanner)
        throw EngineError("Unknown picture kind " + std::to_string(Kind) + " for \"" + FileName + "\"");
    plat::Bitmap picture = LoadPicture(FileName);
    picture.SetTransparent(false);
    // Splash pictures keep their own size and skip the resizing below.
    if (Kind == pkSplash) {
        Stream = EncodeJpeg(picture, JpegQuality);
        return true;
    }
    // Indexed by Kind; the wallpaper keeps the picture's own size instead of a table entry.
    static constexpr plat::Size kTargets[] = {{0, 0}, {160, 120}, {152, 122}, {0, 0}, {350, 50}};
    plat::Size size = Kind == pkWallpaper ? plat::Size{picture.Width(), picture.Height()} : kTargets[Kind];
    Stream.clear();
    plat::Bitmap target(size.Width, size.Height);
    // Anti-aliased reduction only when the target is smaller on both axes, as 800x600 into
    // 160x120; otherwise, as 100x80 into 160x120 or 200x40 into 350x50, the picture is stretched
    // to the target.
    if (Kind != pkWallpaper && size.Width < picture.Width() && size.Height < picture.Height()) {
        TAntiAlias antiAlias;
        ReduceAntiAliased(antiAlias, picture, target);
    } else {
        plat::Canvas(target).StretchDraw({0, 0, size.Width, size.Height}, picture);
    }
    Stream = EncodeJpeg(target, JpegQuality);
    return true;
}

void TScrBaseParamsFile::Warn(const std::string& Text) const {
    if (OnWarning) OnWarning(Text);
}

bool TScrBaseParamsFile::PackedPicture(const std::string& FileName, int32_t Kind, const char* What,
                                       std::vector<uint8_t>& Jpeg) {
    try {
        // Opening the file first turns an unreadable file into the platform's reason instead of a
        // decoder error.
        plat::RegularFile check;
        std::string why;
        if (!check.Open(FileName, why)) throw EngineError(why);
        return PictureToJpeg(FileName, Kind, Jpeg);
    } catch (const std::exception& e) {
        Warn(std::string(What) + " \"" + FileName + "\" left out: " + e.what());
        Jpeg.clear();
        return false;
    }
}

bool TScrBaseParamsFile::PackedPictureFile(const std::string& FileName, const char* What,
                                           std::vector<uint8_t>& Bytes) {
    try {
        Bytes = fileBytes(FileName);
        std::string ext = std::filesystem::path(FileName).extension().string();
        (void)DecodePicture(ext, Bytes.data(), Bytes.size(), FileName);
        return true;
    } catch (const std::exception& e) {
        Warn(std::string(What) + " \"" + FileName + "\" left out: " + e.what());
        Bytes.clear();
        return false;
    }
}

// Use carries a plat::MediaUse value as an int.
bool TScrBaseParamsFile::PackableMedia(const std::string& FileName, int Use, const char* What) {
    plat::MediaCheck check = plat::CheckMediaFile(FileName, plat::MediaUse(Use));
    if (!check.ok) Warn(std::string(What) + " \"" + FileName + "\" left out: " + check.reason);
    return check.ok;
}

bool TScrBaseParamsFile::SaveCommon() {
    const TControlSetting& c = ControlSetting;
    Store.WriteBool("Control", "RestByKey", c.RestoreNormalKey);
    Store.WriteBool("Control", "RestByMouse", c.RestoreMouse);
    Store.WriteInteger("Control", "MouseSensitvity", c.MouseSensitvity);
    Store.WriteBool("Control", "AutoAdjust", c.AutoAdjust);
    Store.WriteBool("Version", "CanModifyParams", EditorInfo.CanModifyParams);
    Store.WriteString("Version", "Editor", EditorInfo.Editor);
    Store.WriteString("Version", "Version", EditorInfo.Version);
    WriteParams(Store, kBasicParams, ScrInfo);
    // The jpeg buffer is shared by the author photo, preview and banner; PackedPicture either
    // refills it or clears it before each use.
    std::vector<uint8_t> jpeg;
    if (plat::FileExists(ScrInfo.AuthorPhoto) &&
        PackedPicture(ScrInfo.AuthorPhoto, pkAuthorPhoto, "author photo", jpeg))
        Store.WriteStream("Basic", "AuthorPhoto", jpeg);
    Store.WriteBool("Control", "UseSetting", c.UseSetting);
    Store.WriteBool("Control", "ShowMouseCursor", c.ShowMouseCursor);
    Store.WriteBool("Control", "AllowMouseEvent", c.AllowMouseEvent);

    const TScreenSaverInterface& i = InterfaceSetting;
    if (i.UsePreview && plat::FileExists(i.PreviewMediaFile)) {
        // PreviewType 0 packs a picture and 1 a media-checked movie; any other type counts as
        // packed with no check and writes no media.
        bool packed = i.PreviewType == 0
                          ? PackedPicture(i.PreviewMediaFile, pkPreview, "preview picture", jpeg)
                      : i.PreviewType == 1
                          ? PackableMedia(i.PreviewMediaFile, int(plat::MediaUse::Movie), "preview movie")
                          : true;
        // The interface keys are written only when the preview packed, so a failed preview leaves
        // the whole section out.
        if (packed) {
            Store.WriteBool("Interface", "ShowAuthorName", i.ShowAuthorName);
            Store.WriteBool("Interface", "ShowScrName", i.ShowScrName);
            Store.WriteInteger("Interface", "PreviewType", i.PreviewType);
            if (i.PreviewType == 0)
                Store.WriteStream("Interface", "PreviewMediaFile", jpeg);
            else if (i.PreviewType == 1)
                Store.WriteStream("Interface", "PreviewMediaFile", fileBytes(i.PreviewMediaFile));
        }
    }

    const TInternetBanner& b = InternetBanner;
    // The banner keys need the flag, an existing file and a packed picture, all three.
    if (b.UseInternetBanner && plat::FileExists(b.BannerImage) &&
        PackedPicture(b.BannerImage, pkBanner, "banner", jpeg)) {
        Store.WriteString("InternetBanner", "BannerTip", b.BannerTip);
        Store.WriteString("InternetBanner", "BannerURL", b.BannerURL);
        Store.WriteStream("InternetBanner", "Banner", jpeg);
    }

    const TPlayerLogo& l = PlayerLogo;
    std::vector<uint8_t> logo;
    // Without a usable normal-state logo nothing of the player logo is written; the hover and
    // click images are optional and reuse the logo buffer.
    if (l.Customize && plat::FileExists(l.LogoPic_Nor) &&
        PackedPictureFile(l.LogoPic_Nor, "player logo", logo)) {
        Store.WriteBool("PlayerLogo", "Customize", l.Customize);
        Store.WriteBool("PlayerLogo", "EnableTran", l.EnableTran);
        Store.WriteInteger("PlayerLogo", "OnClickMode", l.OnClickMode);
        Store.WriteString("PlayerLogo", "LogoHint", l.LogoHint);
        Store.WriteString("PlayerLogo", "LogoComments", l.LogoComments);
        Store.WriteStream("PlayerLogo", "LogoPic_Nor", logo);
        if (plat::FileExists(l.LogoPic_In) && PackedPictureFile(l.LogoPic_In, "player logo", logo))
            Store.WriteStream("PlayerLogo", "LogoPic_In", logo);
        if (plat::FileExists(l.LogoPic_Clk) && PackedPictureFile(l.LogoPic_Clk, "player logo", logo))
            Store.WriteStream("PlayerLogo", "LogoPic_Clk", logo);
    }
    // Variant sections are written after every common one.
    SaveVariant(Store);
    return true;
}

// ---- Slideshow ----

void TScrPcvParamsFile::SaveVariant(TDBParams& S) {
    S.WriteInteger("Images", "Count", ImageCount);
    WriteParams(S, kImageParams, ImageSetting);
    S.WriteInteger("Music", "Count", MusicCount);
    WriteParams(S, kMusicParams, MusicSetting);
    WriteParams(S, kEffectParams, Effect);
    S.WriteInteger("Images", "Width", Width);
    S.WriteInteger("Images", "Height", Height);
    if (SplashScreen.UseSplashScreen) {
        S.WriteInteger("SplashScreen", "Interval", SplashScreen.SplashScreenInterval);
        S.WriteInteger("SplashScreen", "TransformID", SplashScreen.SplashTransformID);
        // The sound's name part and the file both go under SplashScreen; LoadVariant reads that
        // name back to extract the file.
        if (plat::FileExists(SplashScreen.SplashScreenSound) &&
            PackableMedia(SplashScreen.SplashScreenSound, int(plat::MediaUse::Sound), "splash sound")) {
            S.WriteString("SplashScreen", "SplashSoundFilename",
                          PackageNamePart(SplashScreen.SplashScreenSound));
            S.WriteFile("SplashScreen", SplashScreen.SplashScreenSound);
        }
        std::vector<uint8_t> jpeg;
        if (plat::FileExists(SplashScreen.SplashScreen) &&
            PackedPicture(SplashScreen.SplashScreen, pkSplash, "splash picture", jpeg))
            S.WriteStream("SplashScreen", "SplashFile", jpeg);
    }
    // A wallpaper that cannot be packed leaves the plain background colour.
    std::vector<uint8_t> wallpaper;
    int32_t mode = Background.BackgroundMode;
    // The gradient branch below tests the project's mode, which this fallback leaves unchanged; a
    // mode 1 turned into 0 never reaches it.
    if (mode == 1 && !PackedPicture(Background.ImageFile, pkWallpaper, "wallpaper", wallpaper)) mode = 0;
    S.WriteInteger("Background", "BackgroundMode", mode);
    S.WriteInteger("Background", "BackgroundColor", Background.BackgroundColor);
    if (mode == 1) {
        S.WriteStream("Background", "ImageWallpaper", wallpaper);
        S.WriteInteger("Background", "WallpaperMode", Background.ImageWallpaperMode);
    } else if (Background.BackgroundMode == 2) {
        S.WriteInteger("Background", "GradientDirection", Background.GradientDirection);
        S.WriteInteger("Background", "GradientColor_01", Background.GradientColor_01);
        S.WriteInteger("Background", "GradientColor_02", Background.GradientColor_02);
    }
}

void TScrPcvParamsFile::LoadVariant(TDBParams& S) {
    // The defaults apply only to absent keys: a database without sizes gives 800 by 600.
    ImageCount = S.ReadInteger("Images", "Count", 0);
    ReadParams(S, kImageParams, ImageSetting);
    Width = S.ReadInteger("Images", "Width", 800);
    Height = S.ReadInteger("Images", "Height", 600);
    MusicCount = S.ReadInteger("Music", "Count", 0);
    ReadParams(S, kMusicParams, MusicSetting);
    ReadParams(S, kEffectParams, Effect);

    // Only files written here are recorded as temporaries, so closing with deletion can never
    // remove a picture or sound that belongs to someone else.
    TempFiles[3].clear(), TempFiles[4].clear(), TempFiles[5].clear();
    std::vector<uint8_t> bytes;
    // UseSplashScreen comes from whether a splash picture is stored, not from a stored flag.
    SplashScreen.UseSplashScreen = S.ReadStream("SplashScreen", "SplashFile", bytes);
    SplashScreen.SplashScreen.clear();
    if (SplashScreen.UseSplashScreen) {
        SplashScreen.SplashScreen = TempFolder + "Splash.jpg";
        saveBytes(SplashScreen.SplashScreen, bytes);
        TempFiles[4] = SplashScreen.SplashScreen;
    }
    // Without stored keys the splash interval is 5 and the transition -1.
    SplashScreen.SplashScreenInterval = S.ReadInteger("SplashScreen", "Interval", 5);
    SplashScreen.SplashTransformID = S.ReadInteger("SplashScreen", "TransformID", -1);
    SplashScreen.SplashScreenSound.clear();
    std::string sound = S.ReadString("SplashScreen", "SplashSoundFilename", "");
    // An absent name leaves SplashScreenSound empty and TempFiles[5] cleared.
    if (!sound.empty()) {
        // The name becomes a file in TempFolder: one from a hostile database must not leave it.
        if (std::string why = UnsafeMemberName(sound); !why.empty())
            throw EngineError("The splash sound file name '" + sound + "' is refused: " + why);
        S.ReadFile("SplashScreen", sound, SplashScreen.SplashScreenSound, TempFolder);
        // The path ReadFile filled is recorded so closing with deletion removes the extracted
        // sound.
        TempFiles[5] = SplashScreen.SplashScreenSound;
    }

    Background.BackgroundMode = S.ReadInteger("Background", "BackgroundMode", 0);
    Background.BackgroundColor = S.ReadInteger("Background", "BackgroundColor", 0);
    Background.ImageFile.clear();
    // Wallpaper keys are read only for mode 1 and gradient keys only for mode 2, as SaveVariant
    // writes them; members of the other mode keep their earlier values.
    if (Background.BackgroundMode == 1) {
        // A mode 1 database without stored wallpaper bytes leaves ImageFile empty.
        if (S.ReadStream("Background", "ImageWallpaper", bytes)) {
            Background.ImageFile = TempFolder + "ScrBg.jpg";
            saveBytes(Background.ImageFile, bytes);
            TempFiles[3] = Background.ImageFile;
        }
        Background.ImageWallpaperMode = S.ReadInteger("Background", "WallpaperMode", 0);
    } else if (Background.BackgroundMode == 2) {
        // Without stored keys the gradient runs in direction 2 from colour 0 to 0xFF8080.
        Background.GradientDirection = S.ReadInteger("Background", "GradientDirection", 2);
        Background.GradientColor_01 = S.ReadInteger("Background", "GradientColor_01", 0);
        Background.GradientColor_02 = S.ReadInteger("Background", "GradientColor_02", 0xFF8080);
    }
}

// ---- Flash ----

void TScrVcvParamsFile::SaveVariant(TDBParams& S) {
    // The movie count goes under the key Count in its own section, like the slideshow's Images and
    // Music counts.
    S.WriteInteger("Flashs", "Count", FlashCount);
    WriteParams(S, kFlashParams, FlashSetting);
}

void TScrVcvParamsFile::LoadVariant(TDBParams& S) {
    ReadParams(S, kFlashParams, FlashSetting);
    // A missing count reads as 0.
    FlashCount = S.ReadInteger("Flashs", "Count", 0);
}

} // namespace somnex
