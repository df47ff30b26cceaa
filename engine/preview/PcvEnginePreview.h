#pragma once
// The slideshow player form: plays a slideshow project as the finished screensaver would, with
// its splash screen, pictures prepared to screen size, transitions and music.
#include "engine/core/WorkAhead.h"
#include "engine/preview/CustomPcvPreview.h"
#include "engine/preview/DynamicResolution.h"
#include "engine/preview/PreviewSlide.h"
#include "engine/preview/ResolutionQuestion.h"
#include "engine/project/Unit_IniPcvProjectFile.h"

#include <memory>
#include <set>
#include <stop_token>
#include <string>

namespace somnex {

class TFrmPcvEnginePreview : public TFrmCustomPcvPreview {
public:
    TFrmPcvEnginePreview(IPreviewServices& Services, const TPreviewWindowFactory& MakeWindow,
                         TPreviewMessages Messages, const TPcvPreviewParts& Parts,
                         plat::DisplayModes& Display = plat::SystemDisplayModes());
    ~TFrmPcvEnginePreview() override;

    std::unique_ptr<TIniPCVProjectFile> Project;
    TDynamicResolution Resolution;
    bool ChangeDisplayMode = false;
    TImageRec CurrentEntry;

    void FormCreate() override;
    void LoadProject(const std::string& FileName) override;
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;
    void FormKeyUp(int32_t Key) override;
    void MouseMove(int32_t X, int32_t Y) override;
    void DoubleClick() override;

    virtual void ApplyDisplaySettings();
    virtual void SetMusicPause(int32_t Seconds);

    // Where the pictures and the music come from: the project here; the screensaver player reads
    // them from its package instead.
    virtual int32_t ListCount(TListKind List) const;
    virtual void ReadImageEntry(int32_t Index, TImageRec& Entry);
    virtual std::string ReadMusicFile(int32_t Index);
    // The work that makes the slide of an entry for the screen. Called on the form's thread right
    // after ReadImageEntry read the entry; the work runs on the worker, while the slide before
    // shows. A slide not prepared (or an error) passes the entry over, with its reason.
    virtual TSlideWork SlideWork(const TImageRec& Entry);
    // False: each slide is prepared on the form's thread when it is needed, with nothing ahead,
    // for a comparison.
    bool PrepareOnWorker = true;

    // Choosers.
    TImageRec NextPictureEntry();
    int32_t NextEffect();
    std::string NextMusicFile();
    bool MusicListFinishedTest();

    // Handlers, public so that a host or a test can run a step as its timer would.
    void Timer_SplashTimer() override;
    void Timer_StartTimer() override;
    void Timer_ImageTimer() override;
    void Timer_MusicTimer() override;
    void PicShow_ScreenComplete() override;
    void MediaPlayerClock1MediaState(TMPModes MediaMode) override;
    void MediaPlayerClock1AfterPlayMedia() override;
    void MediaPlayerClock1Error(const std::string& ErrorStr) override;

protected:
    void InitPlayState() override;
    // Takes over the settings of the loaded Project: effects, exit rules, display, music pause.
    void ApplyProject();

private:
    void PrepareNextPicture();
    int32_t NextPicturePosition(int32_t Count);
    // Chooses the next entry that is not known to be bad, out of at most Tries positions (counted
    // down), and starts preparing its slide. False when there was none to choose.
    bool StartNextSlide(int32_t Count, int32_t& Tries);
    // Starts preparing the next slide once one was taken and no start holds it back.
    void StartWantedSlide();
    // Lets go of a slide in preparation: the worker stops before its next file and is waited for.
    void DropNextSlide();
    bool PlayableMusic(const std::string& File) const;
    void MusicStep();
    // One line about something passed over, once per file and preview.
    void Warn(const std::string& What, const std::string& File, const std::string& Reason);
    void SplitCustomEffects();

    TPreviewMessages messages_;
    plat::DisplayModes& display_;
    bool closed_ = false;
    std::set<int32_t> badPictures_;    // entries that could not be shown, passed over from then on
    std::set<std::string> leftOut_;    // wallpaper, logo, overlay and mask files that cannot be read
    std::set<std::string> unplayable_; // music files the player refused
    std::set<std::string> warned_;
    bool inMusicStep_ = false, musicStepAgain_ = false;
    // The slide being prepared ahead, and its entry.
    WorkAhead<TPreparedSlide> nextSlide_;
    TImageRec nextEntry_;
    int32_t nextPosition_ = -1;
    bool nextWanted_ = false, holdNext_ = false;
    std::stop_source nextStop_;
};

} // namespace somnex
