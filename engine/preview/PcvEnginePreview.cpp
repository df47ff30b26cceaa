#include "engine/preview/PcvEnginePreview.h"

#include "brindlewood/EngineError.h"
#include "engine/core/SharedRandom.h"
#include "engine/decoders/DecodeLimits.h"
#include "engine/imaging/Gradient.h"
#include "engine/imaging/ImageProcess.h"
#include "engine/imaging/ImgColor.h"
#include "engine/imaging/PictureLoader.h"
#include "engine/imaging/SlideRecipes.h"
#include "engine/preview/PlayOrder.h"
#include "engine/preview/PreviewFlags.h"
#include "engine/preview/PreviewHelpers.h"
#include "platform/fs/FileSystem.h"
#include "platform/raster/BitmapFile.h"
#include "platform/raster/Canvas.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>

namespace somnex {

namespace {

bool Exists(const std::string& file) {
    return !file.empty() && plat::FileExists(file);
}

// An effect position of the project's list, as the toolkit's integer conversion reads it.
int32_t EffectPositionOf(const std::string& text) {
    size_t start = 0, end = text.size();
    while (start < end && text[start] == ' ') ++start;
    while (end > start && text[end - 1] == ' ') --end;
    int32_t value = 0;
    const char* first = text.data() + start;
    if (start < end && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, text.data() + end, value);
    if (start == end || ec != std::errc() || ptr != text.data() + end)
        throw EngineError("'" + text + "' is not a valid integer value");
    return value;
}

// A transition's frame delay from a project, in milliseconds: a frame at least every second, so
// no transition (and no close waiting for one) runs for minutes.
uint16_t FrameDelay(int32_t Delay) {
    return uint16_t(std::clamp<int32_t>(Delay, 1, 1000));
}

// The decoders name the file in their message; the line names it once already.
std::string ReasonOf(const std::string& message, const std::string& file) {
    return PictureFailureReason(message, file);
}

// The media player names the file in its message; the line names it once already.
std::string MediaReasonOf(const std::string& message, const std::string& file) {
    const std::string prefix = "The media file \"" + file + "\" cannot be played";
    if (message.rfind(prefix, 0) != 0) return message;
    const std::string rest = message.substr(prefix.size());
    return rest.size() > 2 && rest.compare(0, 2, ": ") == 0 ? rest.substr(2) : "cannot be played";
}

} // namespace

TFrmPcvEnginePreview::TFrmPcvEnginePreview(IPreviewServices& Services,
                                           const TPreviewWindowFactory& MakeWindow, TPreviewMessages Messages,
                                           const TPcvPreviewParts& Parts, plat::DisplayModes& Display)
    : TFrmCustomPcvPreview(Services, MakeWindow, Parts), Resolution(Display), messages_(std::move(Messages)),
      display_(Display) {}

// A form released without having closed (its start failed) still gives back the working copy.
TFrmPcvEnginePreview::~TFrmPcvEnginePreview() {
    DropNextSlide();
    TheMultiDisplayManager().ForgetPreviewForm(this);
    if (Project) Project->CloseProject();
}

// --- creation and loading ---

void TFrmPcvEnginePreview::FormCreate() {
    TFrmCustomPcvPreview::FormCreate();
    PreviousEntryInterval = 0;
    EffectCount = 150;
    CustomEffects.clear();
    PictureOrder.clear();
    EffectOrder.clear();
    MusicOrder.clear();
    MusicListFinished = true;
}

void TFrmPcvEnginePreview::LoadProject(const std::string& FileName) {
    Project = std::make_unique<TIniPCVProjectFile>();
    Project->PrivateWorkingCopy = true;
    if (!Project->OpenProject(FileName))
        throw EngineError("\"" + FileName + "\" is not a slideshow project.");
    ChangeDisplayMode = DecideDisplayModeChange(messages_, RunMode, Project->BuildSetting.ImageWidth,
                                                Project->BuildSetting.ImageHeight,
                                                Project->ControlSetting.AutoAdjust, display_);
    ApplyProject();
}

void TFrmPcvEnginePreview::ApplyProject() {
    if (Project->Effect.EffectMode == 2) SplitCustomEffects();
    ThePreviewFlags().ExitOnKey = Project->ControlSetting.RestoreNormalKey;
    ThePreviewFlags().ExitOnMouse = Project->ControlSetting.RestoreMouse;
    ApplyDisplaySettings();
    SetMusicPause(Project->MusicSetting.Pause);
}

void TFrmPcvEnginePreview::SplitCustomEffects() {
    CustomEffects.clear();
    const std::string& text = Project->Effect.CustomEffect;
    size_t from = 0;
    for (size_t comma; (comma = text.find(',', from)) != std::string::npos; from = comma + 1)
        CustomEffects.push_back(text.substr(from, comma - from));
    if (from < text.size()) CustomEffects.push_back(text.substr(from));
}

void TFrmPcvEnginePreview::ApplyDisplaySettings() {
    const TScreenSaverBackground& bg = Project->Background;
    IPicShowScreen& screen = *PicShow_Screen;
    switch (bg.BackgroundMode) {
    case 0:
        screen.SetBgMode(TBackgroundMode::bmNone);
        screen.SetBgPicture(plat::Bitmap());
        screen.SetColor(ColorToRGB(bg.BackgroundColor));
        screen.ClearScreen();
        screen.Repaint();
        break;
    case 1:
        screen.SetColor(ColorToRGB(bg.BackgroundColor));
        if (bg.ImageWallpaperMode == 0) screen.SetBgMode(TBackgroundMode::bmStretched);
        if (bg.ImageWallpaperMode == 1) screen.SetBgMode(TBackgroundMode::bmCentered);
        if (bg.ImageWallpaperMode == 2) screen.SetBgMode(TBackgroundMode::bmTiled);
        // A wallpaper that cannot be read leaves the plain colour, here and on every slide.
        if (!bg.ImageFile.empty()) {
            try {
                if (!Exists(bg.ImageFile)) throw EngineError("file not found");
                screen.SetBgPicture(LoadPictureFile(bg.ImageFile));
            } catch (const std::exception& e) {
                leftOut_.insert(bg.ImageFile);
                Warn("wallpaper", bg.ImageFile, ReasonOf(e.what(), bg.ImageFile));
            }
        }
        break;
    case 2: {
        screen.SetBgMode(TBackgroundMode::bmStretched);
        const int32_t w = screen.ScreenWidth(), h = screen.ScreenHeight();
        if (w > 0 && h > 0) {
            plat::Bitmap gradient(w, h);
            plat::Canvas canvas(gradient);
            DrawGradient(canvas, uint8_t(bg.GradientDirection), ColorToRGB(bg.GradientColor_01),
                         ColorToRGB(bg.GradientColor_02), plat::Rect{-6, -6, w + 6, h + 6});
            screen.SetBgPicture(gradient);
        }
        break;
    }
    default:
        break;
    }
    screen.SetStep(uint32_t(Project->Effect.EffectStep) & 0xFFFF);
    screen.SetDelay(FrameDelay(Project->Effect.EffectDelay));
    Timer_Image->SetInterval(SecondsToInterval(Project->ImageSetting.Interval));
}

void TFrmPcvEnginePreview::SetMusicPause(int32_t Seconds) {
    Timer_Music->SetInterval(SecondsToInterval(Seconds));
}

void TFrmPcvEnginePreview::InitPlayState() {
    PicturePosition = -1;
    CustomEffectPosition = -1;
    EffectCounter = 0;
    LastEffect = 0;
    SplashSoundPlaying = false;
    SplashRunning = false;
    MusicPosition = -1;
    MusicListFinished = true;
}

void TFrmPcvEnginePreview::FormShow() {
    closed_ = false;
    TFrmCustomPcvPreview::FormShow();
    if (Project) Window().SetCaption(Project->ScrInfo.Name);
    if (ChangeDisplayMode && Project)
        Resolution.ChangeResolution(Project->BuildSetting.ImageWidth, Project->BuildSetting.ImageHeight, 0);
}

void TFrmPcvEnginePreview::FormActivate() {
    TFrmCustomPcvPreview::FormActivate();
    if (!Project || closed_) return;
    // The first slide is prepared while the splash shows, or while the start waits.
    if (RunMode == 0 || RunMode == 1) {
        int32_t tries = ListCount(TListKind::Images);
        if (!nextSlide_.Pending()) StartNextSlide(tries, tries);
    }
    const TSplashScreen& splash = Project->SplashScreen;
    if (splash.UseSplashScreen && Exists(splash.SplashScreen))
        Timer_Splash->SetEnabled(true);
    else
        Timer_Start->SetEnabled(true);
}

// --- splash and start ---

void TFrmPcvEnginePreview::Timer_SplashTimer() {
    Timer_Splash->SetEnabled(false);
    if (closed_) return;
    const TSplashScreen& splash = Project->SplashScreen;
    // A splash picture that cannot be read is passed over like a missing one: the show starts.
    plat::Bitmap picture;
    try {
        TImageAdjustSizeProcess fit;
        fit.LoadFrom(LoadPictureFile(splash.SplashScreen));
        fit.Width = PicShow_Screen->ScreenWidth();
        fit.Height = PicShow_Screen->ScreenHeight();
        fit.Mode = 4;
        fit.Execute();
        fit.AssignTo(picture);
    } catch (const std::exception& e) {
        if (!DecodeDeadlinePassed())
            Warn("splash picture", splash.SplashScreen, ReasonOf(e.what(), splash.SplashScreen));
        Timer_Start->SetEnabled(true);
        return;
    }
    SplashRunning = true;
    PicShow_Screen->SetStyle(splash.SplashTransformID >= 0 ? int32_t(uint8_t(splash.SplashTransformID))
                                                           : NextEffect());
    if (Exists(splash.SplashScreenSound)) {
        // Set before playing: a sound that cannot be played clears it again (see the error handler).
        SplashSoundPlaying = true;
        MediaPlayerClock1->Play(splash.SplashScreenSound);
    }
    PicShow_Screen->SetPicture(picture);
    PicShow_Screen->StartTransition();
}

void TFrmPcvEnginePreview::Timer_StartTimer() {
    if (closed_) return Timer_Start->SetEnabled(false);
    if (SplashRunning && SplashSoundPlaying) return;
    if (SplashSoundPlaying) {
        if (Timer_Start->Interval() > 500) Timer_Start->SetInterval(1000);
        return;
    }
    Timer_Start->SetEnabled(false);
    // The first slide's transition starts before the second slide starts preparing, so the two
    // do not share the first frame's time.
    holdNext_ = true;
    struct Release {
        bool& hold;
        ~Release() { hold = false; }
    } release{holdNext_};
    const int32_t mode = Project->ImageSetting.IntervalMode;
    if (mode == 1 || mode == 2) {
        PicShow_ScreenComplete();
        Timer_MusicTimer();
        holdNext_ = false;
        StartWantedSlide();
        return;
    }
    if (!PicShow_Screen->InTransition() && Project->ImageSetting.ClearOldImage) {
        PicShow_Screen->ClearScreen();
        PicShow_Screen->Repaint();
    }
    Timer_MusicTimer();
    PicShow_ScreenComplete();
    Timer_Image->SetEnabled(false);
    PicShow_Screen->StartTransition();
    holdNext_ = false;
    StartWantedSlide();
}

// --- picture cycle ---

void TFrmPcvEnginePreview::PicShow_ScreenComplete() {
    if (closed_) return;
    if (SplashRunning || SplashSoundPlaying) {
        SplashRunning = false;
        Timer_Start->SetInterval(SecondsToInterval(Project->SplashScreen.SplashScreenInterval));
        Timer_Start->SetEnabled(true);
        return;
    }
    if (RunMode == 0 || RunMode == 1) PrepareNextPicture();

    IPicShowScreen& screen = *PicShow_Screen;
    if (CurrentEntry.TransformID >= 0) {
        screen.SetStyle(int32_t(uint8_t(CurrentEntry.TransformID)));
        screen.SetStep(uint32_t(CurrentEntry.EffectStep) & 0xFFFF);
        screen.SetDelay(FrameDelay(CurrentEntry.EffectDelay));
    } else {
        LastEffect = NextEffect();
        screen.SetStyle(int32_t(uint8_t(LastEffect)));
        screen.SetStep(uint32_t(Project->Effect.EffectStep) & 0xFFFF);
        screen.SetDelay(FrameDelay(Project->Effect.EffectDelay));
    }

    const int32_t mode = Project->ImageSetting.IntervalMode;
    if (mode == 1 || mode == 2) {
        Timer_Image->SetEnabled(false);
        return;
    }
    Timer_Image->SetInterval(PreviousEntryInterval > 0 ? SecondsToInterval(PreviousEntryInterval)
                                                       : SecondsToInterval(Project->ImageSetting.Interval));
    PreviousEntryInterval = CurrentEntry.Interval;
    Timer_Image->SetEnabled(true);
}

// An entry that cannot be shown is passed over at once for the next one, at most once round the
// list: a list with nothing to show keeps the background and the show's timers go on. The slide
// taken here was prepared while the one before showed; the next one starts preparing now.
void TFrmPcvEnginePreview::PrepareNextPicture() {
    const int32_t count = ListCount(TListKind::Images);
    CurrentEntry = TImageRec();
    int32_t tries = nextSlide_.Pending() ? count - 1 : count;
    while (nextSlide_.Pending() || StartNextSlide(count, tries)) {
        TPreparedSlide made;
        try {
            made = nextSlide_.Take();
        } catch (const std::exception& e) {
            made.Failure = e.what();
        }
        CurrentEntry = std::move(nextEntry_);
        for (const TPreparedSlide::Part& part : made.LeftOut) {
            leftOut_.insert(part.File);
            Warn(part.What, part.File, part.Reason);
        }
        if (made.Prepared) {
            PicShow_Screen->SetPicture(made.Slide);
            nextWanted_ = true;
            if (!holdNext_) StartWantedSlide();
            return;
        }
        // Stopped by the preview's time limit: the file is not to blame, and the show is ending.
        if (DecodeDeadlinePassed()) return;
        badPictures_.insert(nextPosition_);
        Warn("picture", CurrentEntry.FileName,
             made.Failure.empty() ? "it could not be prepared"
                                  : ReasonOf(made.Failure, CurrentEntry.FileName));
    }
}

bool TFrmPcvEnginePreview::StartNextSlide(int32_t Count, int32_t& Tries) {
    for (; Tries > 0; --Tries) {
        const int32_t position = NextPicturePosition(Count);
        if (badPictures_.count(position)) continue;
        --Tries;
        nextPosition_ = position;
        nextEntry_ = TImageRec();
        TSlideWork work;
        try {
            ReadImageEntry(position, nextEntry_);
            work = SlideWork(nextEntry_);
        } catch (const std::exception&) {
            // An entry that cannot be read is passed over where its slide is taken, as one that
            // cannot be prepared: the show is not held up now for the slide that comes next.
            work = [error = std::current_exception()](std::stop_token) -> TPreparedSlide {
                std::rethrow_exception(error);
            };
        }
        nextStop_ = std::stop_source();
        // The worker draws its random placements from a generator of its own, starting where the
        // show's stands, so the two never race.
        nextSlide_.Start(
            [work = std::move(work), stop = nextStop_.get_token(), random = TheRandom(),
             ahead = PrepareOnWorker] {
                ThreadRandom own(random);
                TPreparedSlide made = work(stop);
                // The transition player works in 32 bits: converted here, the pixels are the same
                // and the pass is off the form's thread when the slide's transition starts.
                if (ahead && made.Prepared) made.Slide.SetPixelFormat(plat::PixelFormat::Pf32);
                return made;
            },
            PrepareOnWorker);
        return true;
    }
    return false;
}

void TFrmPcvEnginePreview::StartWantedSlide() {
    if (!nextWanted_ || closed_ || nextSlide_.Pending()) return;
    nextWanted_ = false;
    int32_t tries = ListCount(TListKind::Images);
    StartNextSlide(tries, tries);
}

void TFrmPcvEnginePreview::DropNextSlide() {
    nextStop_.request_stop();
    nextSlide_.Wait();
}

TSlideWork TFrmPcvEnginePreview::SlideWork(const TImageRec& Entry) {
    return PreviewEntryWork(Entry, *Project, PicShow_Screen->ScreenWidth(), PicShow_Screen->ScreenHeight(),
                            leftOut_);
}

int32_t TFrmPcvEnginePreview::ListCount(TListKind List) const {
    return Project->GetListCount(List);
}

void TFrmPcvEnginePreview::ReadImageEntry(int32_t Index, TImageRec& Entry) {
    Project->ReadImage(Index, Entry);
}

std::string TFrmPcvEnginePreview::ReadMusicFile(int32_t Index) {
    return Project->ReadMusic(Index);
}

void TFrmPcvEnginePreview::Warn(const std::string& What, const std::string& File, const std::string& Reason) {
    if (!warned_.insert(What + '\n' + File).second) return;
    const std::string line = "Preview: " + What + " \"" + File + "\" passed over: " + Reason;
    if (messages_.Warn)
        messages_.Warn(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void TFrmPcvEnginePreview::Timer_ImageTimer() {
    Timer_Image->SetEnabled(false);
    if (closed_ || PicShow_Screen->InTransition()) return;
    if (Project->ImageSetting.ClearOldImage) {
        PicShow_Screen->ClearScreen();
        PicShow_Screen->Repaint();
    }
    PicShow_Screen->StartTransition();
}

TImageRec TFrmPcvEnginePreview::NextPictureEntry() {
    const int32_t count = ListCount(TListKind::Images);
    TImageRec entry;
    // A show without pictures keeps its background; there is no entry to read.
    if (count <= 0) return entry;
    ReadImageEntry(NextPicturePosition(count), entry);
    return entry;
}

int32_t TFrmPcvEnginePreview::NextPicturePosition(int32_t Count) {
    switch (Project->ImageSetting.OrderMode) {
    case 0:
        if (PicturePosition >= Count - 1) PicturePosition = -1;
        return ++PicturePosition;
    case 1: {
        if (PictureOrder.empty()) FillPlayOrder(1, Count, PicturePosition, PictureOrder);
        const int32_t position = PictureOrder.front();
        PictureOrder.pop_front();
        return position;
    }
    default:
        return 0;
    }
}

int32_t TFrmPcvEnginePreview::NextEffect() {
    const int32_t mode = Project->Effect.EffectMode, order = Project->Effect.OrderMode;
    if (mode == 1 && order == 0) {
        if (++EffectCounter > EffectCount) EffectCounter = 1;
        return EffectCounter;
    }
    if (mode == 1 && order == 1) {
        if (EffectOrder.empty()) FillPlayOrder(1, EffectCount, LastEffect - 1, EffectOrder);
        const int32_t position = EffectOrder.front();
        EffectOrder.pop_front();
        return position + 1;
    }
    // An empty custom list has no effect to give.
    if (mode == 2 && order == 0 && !CustomEffects.empty()) {
        if (++CustomEffectPosition >= int32_t(CustomEffects.size())) CustomEffectPosition = 0;
        return EffectPositionOf(CustomEffects[size_t(CustomEffectPosition)]) + 1;
    }
    if (mode == 2 && order == 1 && !CustomEffects.empty()) {
        if (EffectOrder.empty()) {
            std::vector<int32_t> styles;
            for (const std::string& entry : CustomEffects) styles.push_back(EffectPositionOf(entry) + 1);
            while (!styles.empty()) {
                const size_t at = size_t(TheRandom().Random(int32_t(styles.size())));
                EffectOrder.push_back(styles[at]);
                styles.erase(styles.begin() + std::ptrdiff_t(at));
            }
        }
        const int32_t style = EffectOrder.front();
        EffectOrder.pop_front();
        return style;
    }
    return 0;
}

// --- playlist ---

void TFrmPcvEnginePreview::Timer_MusicTimer() {
    if (closed_) return Timer_Music->SetEnabled(false);
    // A file refused while this step plays it is passed over by this step's loop, not by a
    // nested one, however many files in a row are refused.
    if (inMusicStep_) {
        musicStepAgain_ = true;
        return;
    }
    inMusicStep_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inMusicStep_};
    do {
        musicStepAgain_ = false;
        MusicStep();
    } while (musicStepAgain_ && !closed_);
}

void TFrmPcvEnginePreview::MusicStep() {
    const TMusicSetting& music = Project->MusicSetting;
    const int32_t count = ListCount(TListKind::Music);
    if (!music.MuteSound && count > 0) {
        MusicStopped = false;
        Timer_Music->SetEnabled(false);
        if (music.PlayMode != 1 || !Exists(CurrentMusicFile) || !PlayableMusic(CurrentMusicFile))
            CurrentMusicFile = NextMusicFile();
        // Files the player refused are passed over, at most once round the list; without looping
        // the list ends as it would have after them.
        for (int32_t tries = 1; !PlayableMusic(CurrentMusicFile) && tries <= count; ++tries) {
            MusicListFinished = MusicListFinishedTest();
            if (music.PlayMode != 1 && MusicListFinished && !music.IsLoop) return;
            CurrentMusicFile = NextMusicFile();
        }
        // One file chosen at random: any that still plays.
        for (int32_t position = 0; !PlayableMusic(CurrentMusicFile) && position < count; ++position)
            CurrentMusicFile = ReadMusicFile(position);
        if (!PlayableMusic(CurrentMusicFile)) return; // nothing left that plays: silence
        if (Exists(CurrentMusicFile))
            MediaPlayerClock1->Play(CurrentMusicFile);
        else
            Timer_Music->SetEnabled(true);
        return;
    }
    Timer_Music->SetEnabled(false);
    MusicStopped = true;
    if (mPlay_Music->Mode() == TMPModes::mpPlaying) {
        MediaPlayerClock1->Stop();
        MediaPlayerClock1->Close();
    }
}

bool TFrmPcvEnginePreview::PlayableMusic(const std::string& File) const {
    return unplayable_.count(File) == 0;
}

std::string TFrmPcvEnginePreview::NextMusicFile() {
    if (RunMode != 0 && RunMode != 1) return "";
    const int32_t count = ListCount(TListKind::Music);
    if (count <= 0) return "";
    const TMusicSetting& music = Project->MusicSetting;
    int32_t position = 0;
    if (music.PlayMode == 1) {
        TheRandom().SetSeed(Services().ClockSeed());
        position = TheRandom().Random(count);
    } else if (music.OrderMode == 1) {
        if (MusicListFinished) FillPlayOrder(1, count, MusicPosition, MusicOrder);
        // The queue can only be empty here when a cycle was cut short; start a new one.
        if (MusicOrder.empty()) FillPlayOrder(1, count, MusicPosition, MusicOrder);
        position = MusicOrder.front();
        MusicOrder.pop_front();
    } else {
        if (MusicListFinished) MusicPosition = -1;
        position = ++MusicPosition;
        if (position >= count) position = MusicPosition = 0;
    }
    return ReadMusicFile(position);
}

bool TFrmPcvEnginePreview::MusicListFinishedTest() {
    const TMusicSetting& music = Project->MusicSetting;
    if (music.PlayMode == 1) return true;
    if (music.OrderMode == 1) return MusicOrder.empty();
    return MusicPosition >= ListCount(TListKind::Music) - 1;
}

void TFrmPcvEnginePreview::MediaPlayerClock1MediaState(TMPModes MediaMode) {
    if (MediaMode != TMPModes::mpStopped || closed_) return;
    if (SplashSoundPlaying) {
        SplashSoundPlaying = false;
        return;
    }
    if (Project->ImageSetting.IntervalMode == 2) Timer_ImageTimer();
    MediaPlayerClock1->Close();
    MusicListFinished = MusicListFinishedTest();
    if (Project->MusicSetting.IsLoop && !MusicStopped)
        Timer_Music->SetEnabled(true);
    else
        Timer_Music->SetEnabled(!MusicListFinished);
}

void TFrmPcvEnginePreview::MediaPlayerClock1AfterPlayMedia() {
    if (closed_) return;
    if (!SplashRunning && Project->ImageSetting.IntervalMode == 1) Timer_ImageTimer();
}

void TFrmPcvEnginePreview::MediaPlayerClock1Error(const std::string& ErrorStr) {
    // A splash sound that cannot be played must not hold the show back for good.
    if (SplashSoundPlaying) {
        SplashSoundPlaying = false;
        const std::string& sound = Project->SplashScreen.SplashScreenSound;
        Warn("splash sound", sound, MediaReasonOf(ErrorStr, sound));
        return;
    }
    if (closed_ || MusicStopped || CurrentMusicFile.empty()) return;
    // A music file the player refuses (or that fails while playing) is passed over, and the list
    // goes on at once with the next file; picture changes tied to the music go on with it.
    unplayable_.insert(CurrentMusicFile);
    Warn("music", CurrentMusicFile, MediaReasonOf(ErrorStr, CurrentMusicFile));
    try {
        mPlay_Music->Close();
    } catch (const std::exception&) {
    }
    MusicListFinished = MusicListFinishedTest();
    if (Project->MusicSetting.IsLoop || !MusicListFinished) Timer_MusicTimer();
}

// --- exit rules and closing ---

void TFrmPcvEnginePreview::FormKeyUp(int32_t Key) {
    TFrmCustomPcvPreview::FormKeyUp(Key);
    if (ThePreviewFlags().ExitOnKey && !PasswordCheckActive) TheMultiDisplayManager().CloseAll();
}

void TFrmPcvEnginePreview::MouseMove(int32_t X, int32_t Y) {
    if (MouseEndsPreview(X, Y)) TheMultiDisplayManager().CloseAll();
}

void TFrmPcvEnginePreview::DoubleClick() {
    TheMultiDisplayManager().CloseAll();
}

void TFrmPcvEnginePreview::FormClose() {
    Timer_Image->SetEnabled(false);
    Timer_Music->SetEnabled(false);
    // The start timers too: nothing of the show may run once the form has closed.
    Timer_Splash->SetEnabled(false);
    Timer_Start->SetEnabled(false);
    closed_ = true;
    DropNextSlide();
    nextWanted_ = false;
    MusicStopped = true;
    CustomEffects.clear();
    PictureOrder.clear();
    EffectOrder.clear();
    MusicOrder.clear();
    TFrmCustomPcvPreview::FormClose();
    try {
        if (mPlay_Music->Mode() == TMPModes::mpPlaying) {
            MediaPlayerClock1->Stop();
            MediaPlayerClock1->Close();
        }
    } catch (const std::exception&) {
        mPlay_Music->Close(); // a failed device is closed all the same
    }
    if (Project) FinishProject(*Project);
    if (Resolution.Changed()) Resolution.RestoreResolution();
}

} // namespace somnex
