#pragma once
// The host's road to a project: a project object created the way a host creates it, the whole
// project read into memory through it, and edits written back through the working copy so a
// failed command leaves the project file as it was.
#include <memory>
#include <string>
#include <vector>

#include "host/ComRef.h"
#include "host/HostCommand.h"
#include "somnex/ScrProject.h"

namespace host {

enum class ProjectKind { Slideshow, Flash };

// The caption font pictures get unless told otherwise: readable on a 1080p screen (the slide
// preparation draws every caption with a shadow).
inline constexpr const char* kDefaultCaptionFont = "\"Arial\", 20, [Bold], [clWhite]";

// Through CoCreateInstance when the engine is registered, else from the libsomnex.so beside
// this executable.
void* CreateEngineObject(const CLSID& clsid, const IID& iid);
// Empty when the file looks like a project (it has a FileInfo section), else why it does not.
std::string NotAProjectReason(const std::string& path);
// The 1-based line of KEY in SECTION of an INI file, 0 when it has none.
int LineOfKey(const std::string& path, const std::string& section, const std::string& key);
// A Flash project is the one with a movie list or Flash settings; anything else is a slideshow.
ProjectKind KindOfProjectFile(const std::string& path);

std::u16string Wide(const std::string& text);
std::string Narrow(const char16_t* text);

struct Movie {
    somnex::Record<TFlashRec> Flash;
    std::vector<std::string> Attachments;
};

// One project with every setting and list, as the project object gives them.
class HostProject {
public:
    explicit HostProject(ProjectKind kind);

    ProjectKind Kind() const { return kind_; }
    const std::string& Path() const { return path_; }

    // Opens PROJECT (the kind chosen from the file) and reads everything. An entry that cannot be
    // read raises an error naming the list, the entry and its line; with `tolerant` it is
    // noted in ReadProblems instead and left empty, and the project can no longer be saved.
    static std::unique_ptr<HostProject> Open(const std::string& path, bool tolerant = false);
    // A new project at path with the format's defaults, written at once; path must not exist.
    // New slideshows fit their pictures into the slide (enlarge: small ones too).
    static void Create(ProjectKind kind, const std::string& path, const std::string* name,
                       const std::string* author, bool enlarge = false);
    // Writes the records and lists through the working copy and replaces the project file.
    void Save();

    // Calls fn(recordName, record) for every settings record of this kind, in order; the names are
    // the project file's section names.
    template <class Fn>
    void ForEachRecord(Fn&& fn) {
        fn("FileInfo", *FileInfo);
        fn("Basic", *ScrInfo);
        fn("ControlSetting", *ControlSetting);
        fn("InterfaceSetting", *InterfaceSetting);
        fn("InternetBanner", *InternetBanner);
        fn("PlayerLogoSetting", *PlayerLogo);
        if (kind_ == ProjectKind::Slideshow) {
            fn("SplashScreen", *SplashScreen);
            fn("ImageSetting", *ImageSetting);
            fn("MusicSetting", *MusicSetting);
            fn("BackgroundSetting", *Background);
            fn("EffectSetting", *Effect);
            fn("BuildSetting", *BuildSetting);
        } else {
            fn("FlashSetting", *FlashSetting);
        }
    }

    somnex::Record<TFileInfo> FileInfo;
    somnex::Record<TScrInfo> ScrInfo;
    somnex::Record<TControlSetting> ControlSetting;
    somnex::Record<TScreenSaverInterface> InterfaceSetting;
    somnex::Record<TInternetBanner> InternetBanner;
    somnex::Record<TPlayerLogo> PlayerLogo;
    somnex::Record<TSplashScreen> SplashScreen;
    somnex::Record<TImageSetting> ImageSetting;
    somnex::Record<TMusicSetting> MusicSetting;
    somnex::Record<TScreenSaverBackground> Background;
    somnex::Record<TScreensaverEffect> Effect;
    somnex::Record<TBuildSetting> BuildSetting;
    somnex::Record<TScreenSaverFlash> FlashSetting;
    std::vector<somnex::Record<TImageRec>> Images;
    std::vector<std::string> Music;
    std::vector<Movie> Movies;
    // Entries a tolerant Open could not read: where, and why.
    std::vector<std::pair<std::string, std::string>> ReadProblems;

private:
    void SetDefaults();
    void ReadAll(bool tolerant);
    // "Image3 (line 14)": an entry of the file and where it is.
    std::string EntryPlace(const char* section, const std::string& key) const;
    void WriteAll();

    ProjectKind kind_;
    std::string path_;
    ComRef<IIniScrProject> object_;
    IIniPCVScrProject* pcv_ = nullptr; // the same object, when a slideshow
    IIniVCVScrProject* vcv_ = nullptr; // the same object, when a Flash project
};

// Sets RECORD.FIELD from text, RECORD a section name (older spellings too) or a list entry
// (Image3, Music1, Flash0); raises std::invalid_argument naming what is wrong.
void SetField(HostProject& project, const std::string& assignment);
// Sets one field of a picture entry; `what` names the value in messages.
void SetImageField(TImageRec& entry, const std::string& field, const std::string& value,
                   const std::string& what);

std::string ToJson(HostProject& project);
std::string ToText(HostProject& project);

// Full path of an existing regular file; raises std::invalid_argument otherwise.
std::string ExistingFile(const std::string& path);
// Line breaks as the project records carry them: CR LF.
std::string CrLf(const std::string& text);

} // namespace host
