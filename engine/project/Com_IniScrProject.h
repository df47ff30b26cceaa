/*
 * Exposes INI project files through the project interfaces. TIIniScrProjectOf owns a file object
 * that Initialize creates with LockForWriting set. Each interface call converts wide texts with
 * FromWide and records with FromCom or ToCom, then forwards to the file object through P(), which
 * raises before Initialize. List operations go through Listed(), which also demands a project made
 * or opened. The slideshow and Flash classes add their own lists and settings, and each Answers
 * adds its interface ID to the ones its base answers.
 */
#pragma once
// The INI project objects: thin shells that convert wide texts and records at the interface and
// forward every call to the project file object they own.
#include <memory>
#include <string>
#include <vector>

#include "engine/project/Com_ScrProject.h"
#include "engine/project/Unit_IniPcvProjectFile.h"
#include "engine/project/Unit_IniVcvProjectFile.h"

namespace somnex {

// Conversions between the interface records and the project file records. ToCom builds the whole
// result first and only then frees what the caller's storage held, so a failure leaves it as it
// was; a null record pointer raises instead of crashing.
#define SOMNEX_DECLARE_CONVERT(R)                                                                            \
    void ToCom(const R& From, ::R* To);                                                                      \
    void FromCom(const ::R* From, R& To);
// Expands to one ToCom and FromCom pair for every record that SOMNEX_RECORDS names.
SOMNEX_RECORDS(SOMNEX_DECLARE_CONVERT)
#undef SOMNEX_DECLARE_CONVERT
void ToCom(const std::vector<std::string>& From, TStrArray* To);
// The counterpart of the string ToCom, for the attachment lists that the Flash class reads and
// writes.
void FromCom(const TStrArray* From, std::vector<std::string>& To);

BSTR ToBstr(const std::string& Text);
// Null gives an empty text.
std::string FromWide(const char16_t* Text);

// The INI file of a project made or opened; raises for an object in neither state, so nothing is
// written to a file nobody chose.
void RequireProject(const TIniScrProject& Project);

template <class Itf, class File>
class TIIniScrProjectOf : public TIScrProjectOf<Itf> {
public:
    ~TIIniScrProjectOf() override {
        // A release without CloseProject discards the unsaved changes with the working copy.
        try {
            // Any error from CloseProject is swallowed, since an exception leaving a destructor
            // would end the program.
            if (Project) Project->CloseProject();
        } catch (...) {
        }
    }

    // A host opens a project to change it: one such object at a time per project file.
    void Initialize() override {
        // Replaces and destroys any file object made by an earlier Initialize.
        Project = std::make_unique<File>();
        // Set on the fresh object before any NewProject or OpenProject can reach it through this
        // interface.
        Project->LockForWriting = true;
    }

    // A null text sets an empty tag, as FromWide gives an empty text for null.
    void SetTag(const char16_t* Text) override { P().Tag = FromWide(Text); }
    BSTR GetFileName() override { return ToBstr(P().FileName); }
    BSTR GetBackupFileName() override { return ToBstr(P().BackupFileName); }
    void GetFileInfo(::TFileInfo* Result) override { ToCom(P().FileInfo, Result); }
    void GetScrInfo(::TScrInfo* Result) override { ToCom(P().ScrInfo, Result); }
    bool IsOpened() override { return P().Opened; }
    void SetScrInfo(const ::TScrInfo* Info) override { FromCom(Info, P().ScrInfo); }
    void SetEditorInfo(const char16_t* EditorName, const char16_t* EditorVersion) override {
        // The editor name goes to slot 0 and its version to slot 1.
        P().SetEditorInfo(0, FromWide(EditorName));
        P().SetEditorInfo(1, FromWide(EditorVersion));
    }
    void NewProject(const char16_t* FileName) override { P().NewProject(FromWide(FileName)); }
    bool OpenProject(const char16_t* FileName) override { return P().OpenProject(FromWide(FileName)); }
    bool WriteProject() override {
        // Writing needs a project made or opened, so the existence check in P() is not enough
        // here.
        RequireProject(P());
        return P().WriteProject();
    }
    void SaveProject(const char16_t* FileName) override { P().SaveProject(FromWide(FileName)); }
    // Needs only Initialize, so closing an object that never opened a project reaches the file
    // object.
    bool CloseProject() override { return P().CloseProject(); }
    bool IsProjectFile(const char16_t* FileName) override { return P().IsProjectFile(FromWide(FileName)); }

    void GetControlSetting(::TControlSetting* Result) override { ToCom(P().ControlSetting, Result); }
    void GetInterfaceSetting(::TScreenSaverInterface* Result) override {
        ToCom(P().InterfaceSetting, Result);
    }
    void GetInternetBanner(::TInternetBanner* Result) override { ToCom(P().InternetBanner, Result); }
    void GetPlayerLogo(::TPlayerLogo* Result) override { ToCom(P().PlayerLogo, Result); }
    void SetControlSetting(const ::TControlSetting* Setting) override {
        FromCom(Setting, P().ControlSetting);
    }
    void SetInterfaceSetting(const ::TScreenSaverInterface* Setting) override {
        FromCom(Setting, P().InterfaceSetting);
    }
    void SetInternetBanner(const ::TInternetBanner* Banner) override { FromCom(Banner, P().InternetBanner); }
    void SetPlayerLogo(const ::TPlayerLogo* Logo) override { FromCom(Logo, P().PlayerLogo); }

protected:
    bool Answers(const IID& iid) const override {
        // The base answers IUnknown and IScrProject; this adds IID_IIniScrProject.
        return TIScrProjectOf<Itf>::Answers(iid) || iid == IID_IIniScrProject;
    }
    File& P() {
        // Every forwarded call passes through here, so a call before Initialize raises instead of
        // dereferencing a null pointer.
        if (!Project) throw EngineError("The project object has not been initialised");
        return *Project;
    }
    // The file object with a project made or opened, for the list operations.
    File& Listed() {
        // P() checks that the object exists, and RequireProject then checks the project state.
        RequireProject(P());
        return *Project;
    }

    // Owned here and destroyed with this object, after the destructor has tried CloseProject.
    std::unique_ptr<File> Project;
};

class TIIniScrProject final : public TIIniScrProjectOf<IIniScrProject, TIniScrProject> {};

class TIIniPCVScrProject final : public TIIniScrProjectOf<IIniPCVScrProject, TIniPCVProjectFile> {
public:
    void GetImage(int32_t Index, ::TImageRec* Result) override {
        TImageRec rec;
        // Read into a local record first, so a failing read raises before Result is touched.
        Listed().ReadImage(Index, rec);
        ToCom(rec, Result);
    }
    BSTR GetMusic(int32_t Index) override { return ToBstr(Listed().ReadMusic(Index)); }
    void SetImage(int32_t Index, const ::TImageRec* Image) override {
        TImageRec rec;
        // Converted before writing, so a null or bad Image raises before anything at Index
        // changes.
        FromCom(Image, rec);
        Listed().WriteImage(Index, rec);
    }
    void SetMusic(int32_t Index, const char16_t* FileName) override {
        Listed().WriteMusic(Index, FromWide(FileName));
    }
    void GetImageSetting(::TImageSetting* Result) override { ToCom(P().ImageSetting, Result); }
    void GetMusicSetting(::TMusicSetting* Result) override { ToCom(P().MusicSetting, Result); }
    void GetBackground(::TScreenSaverBackground* Result) override { ToCom(P().Background, Result); }
    void GetEffect(::TScreensaverEffect* Result) override { ToCom(P().Effect, Result); }
    void GetSplashScreen(::TSplashScreen* Result) override { ToCom(P().SplashScreen, Result); }
    void GetBuildSetting(::TBuildSetting* Result) override { ToCom(P().BuildSetting, Result); }
    // The counts go through Listed and raise before a project exists, unlike the settings getters,
    // which need only P().
    int32_t GetImageCount() override { return Listed().GetListCount(TListKind::Images); }
    int32_t GetMusicCount() override { return Listed().GetListCount(TListKind::Music); }
    void SetImageSetting(const ::TImageSetting* Setting) override { FromCom(Setting, P().ImageSetting); }
    void SetMusicSetting(const ::TMusicSetting* Setting) override { FromCom(Setting, P().MusicSetting); }
    void SetBackground(const ::TScreenSaverBackground* Background) override {
        FromCom(Background, P().Background);
    }
    void SetEffect(const ::TScreensaverEffect* Effect) override { FromCom(Effect, P().Effect); }
    void SetSplashScreen(const ::TSplashScreen* Splash) override { FromCom(Splash, P().SplashScreen); }
    void SetBuildSetting(const ::TBuildSetting* Setting) override { FromCom(Setting, P().BuildSetting); }
    // Writes only the stored count and neither adds nor erases entries.
    void SetImageCount(int32_t Count) override { Listed().SetListCount(TListKind::Images, Count); }
    void SetMusicCount(int32_t Count) override { Listed().SetListCount(TListKind::Music, Count); }

protected:
    bool Answers(const IID& iid) const override {
        // Answers everything the shared class does plus IID_IIniPCVScrProject, so IIniScrProject
        // is still answered.
        return TIIniScrProjectOf::Answers(iid) || iid == IID_IIniPCVScrProject;
    }
};

class TIIniVCVScrProject final : public TIIniScrProjectOf<IIniVCVScrProject, TIniVCVProjectFile> {
public:
    void GetFlashSetting(::TScreenSaverFlash* Result) override { ToCom(P().FlashSetting, Result); }
    int32_t GetFlashCount() override { return Listed().GetFlashCount(); }
    // The record that ReadFlash returns is converted straight into Result.
    void GetFlash(int32_t Index, ::TFlashRec* Result) override { ToCom(Listed().ReadFlash(Index), Result); }
    void GetAttachments(int32_t Index, TStrArray* Result) override {
        ToCom(Listed().ReadAttachments(Index), Result);
    }
    void SetFlashSetting(const ::TScreenSaverFlash* Setting) override { FromCom(Setting, P().FlashSetting); }
    void SetFlashCount(int32_t Count) override { Listed().SetFlashCount(Count); }
    void SetFlash(int32_t Index, const ::TFlashRec* Flash) override {
        TFlashRec rec;
        FromCom(Flash, rec);
        Listed().WriteFlash(Index, rec);
    }
    void SetAttachments(int32_t Index, const TStrArray* Files) override {
        std::vector<std::string> list;
        // A null Files raises in FromCom, before WriteAttachments runs.
        FromCom(Files, list);
        Listed().WriteAttachments(Index, list);
    }

protected:
    bool Answers(const IID& iid) const override {
        // Answers everything the shared class does plus IID_IIniVCVScrProject.
        return TIIniScrProjectOf::Answers(iid) || iid == IID_IIniVCVScrProject;
    }
};

} // namespace somnex
