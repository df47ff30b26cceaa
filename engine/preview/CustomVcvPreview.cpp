/*
 * Plays movies one at a time on the preview form. PlayMovie makes a new movie control for each
 * file and arms a load timer. The ready-state handler restarts that timer on progress; once the
 * movie is loaded, it stops the timer and starts the end-of-movie timer. A missing file, a control
 * failure or a load timeout all go through MovieFailed, which reports each file once and re-arms
 * the start timer. A file failing again before any movie has played makes the form give up.
 */
#include "engine/preview/CustomVcvPreview.h"

#include "engine/preview/PlayOrder.h"
#include "engine/preview/PreviewFlags.h"
#include "platform/fs/FileSystem.h"

#include <cstdio>
#include <cstdlib>

namespace somnex {

TFrmCustomVcvPreview::TFrmCustomVcvPreview(IPreviewServices& Services,
                                           const TPreviewWindowFactory& MakeWindow, TVcvPreviewParts Parts)
    : TPreviewPlayer(Services, MakeWindow), makeControl_(std::move(Parts.MakeControl)),
      reportSkip_(std::move(Parts.ReportSkip)) {
    Timer_Start = Parts.MakeTimer([this] { Timer_StartTimer(); });
    Timer_Start->SetInterval(5);
    Timer_IsStop = Parts.MakeTimer([this] { Timer_IsStopTimer(); });
    Timer_IsStop->SetInterval(100);
    Timer_Load = Parts.MakeTimer([this] { Timer_LoadTimer(); });
    // The load timer's interval is the load limit itself, so its firing means the limit has
    // passed.
    Timer_Load->SetInterval(kMovieLoadLimitMs);
}

// Destroying the control detaches its callbacks before it is released.
TFrmCustomVcvPreview::~TFrmCustomVcvPreview() {
    DestroyFlashControl();
}

void TFrmCustomVcvPreview::FormCreate() {
    TPreviewPlayer::FormCreate();
    ShowMouseCursor = false;
    AllowMouseEvent = false;
    // A new showing clears the give-up state and the failure set so every movie is tried again;
    // reported_ is kept, so a movie is still named only once per form.
    MovieOrder.clear();
    GaveUp = false;
    failedSincePlayed_.clear();
}

void TFrmCustomVcvPreview::FormClose() {
    // A closed form plays nothing more, even when a timer was due.
    Timer_Start->SetEnabled(false);
    Timer_IsStop->SetEnabled(false);
    Timer_Load->SetEnabled(false);
    TPreviewPlayer::FormClose();
    DestroyFlashControl();
    // The base close showed the cursor once for its hide; the extra show of FormShow is taken
    // back, so the cursor is as visible as before the preview.
    if (ShowMouseCursor) Services().HideCursor();
    MovieOrder.clear();
}

void TFrmCustomVcvPreview::CreateFlashControl() {
    FlashControl = makeControl_(Window().Handle());
    FlashControl->SetMenu(false);
    FlashControl->SetBackgroundColor(-1);
    FlashControl->OnReadyStateChange = [this](int32_t state) { FlashReadyStateChange(state); };
    FlashControl->OnFailure = [this](const std::string& reason) { MovieFailed(CurrentMovieFile, reason); };
    FlashControl->PlaceOnForm();
    // Every input goes through FlashMessageHook, and a true return keeps it from the movie.
    FlashControl->InputFilter = [this](plat::MovieInput input, int32_t x, int32_t y) {
        return FlashMessageHook(input, x, y);
    };
}

void TFrmCustomVcvPreview::DestroyFlashControl() {
    // Clearing the callbacks first means anything the control reports while stopping or being
    // released reaches no handler.
    if (!FlashControl) return;
    FlashControl->InputFilter = nullptr;
    FlashControl->OnReadyStateChange = nullptr;
    FlashControl->OnFailure = nullptr;
    FlashControl->StopPlay();
    FlashControl.reset();
}

bool TFrmCustomVcvPreview::PlayMovie(const std::string& FileName, const TScreenSaverFlash& Setting) {
    // After giving up, nothing is tried until FormCreate clears the flag.
    if (GaveUp) return false;
    // Back at a movie that failed, with none played since: nothing in the list can be played.
    if (failedSincePlayed_.count(FileName)) {
        GaveUp = true;
        Timer_Start->SetEnabled(false);
        return false;
    }
    // A missing file is reported and counted in the failed set like any other failure.
    if (!plat::FileExists(FileName)) {
        MovieFailed(FileName, "the file does not exist");
        return false;
    }
    // Each movie gets a fresh control; the old one is stopped and released first.
    DestroyFlashControl();
    CreateFlashControl();
    FlashControl->SetMenu(false);
    FlashControl->SetScaleMode(Setting.ScaleMode);
    FlashControl->LoadMovie(0, FileName);
    FlashControl->SetQuality(Setting.Quality);
    FlashControl->SetLoop(false);
    CurrentMovieFile = FileName;
    // Disabling then enabling gives the load timer its full period for this movie.
    Timer_Load->SetEnabled(false);
    Timer_Load->SetEnabled(true);
    return true;
}

bool TFrmCustomVcvPreview::ReplayMovie(const std::string& FileName) {
    // Replay reuses the current control without arming the load timer, and turns looping on so the
    // movie keeps repeating.
    if (!FlashControl || !plat::FileExists(FileName)) return false;
    FlashControl->Play();
    FlashControl->SetLoop(true);
    CurrentMovieFile = FileName;
    return true;
}

int32_t TFrmCustomVcvPreview::NextMoviePosition(int32_t OrderMode, int32_t Count) {
    // Order 0 counts up and wraps: with Count 3 and MoviePosition starting at -1, positions go 0,
    // 1, 2, 0; a Count of 0 still yields 0.
    if (OrderMode == 0) {
        if (MoviePosition >= Count - 1) MoviePosition = -1;
        return ++MoviePosition;
    }
    if (OrderMode == 1) {
        // Order 1 takes positions from a queue that FillPlayOrder refills when empty; if it stays
        // empty, 0 is returned.
        if (MovieOrder.empty()) FillPlayOrder(1, Count, MoviePosition, MovieOrder);
        if (MovieOrder.empty()) return 0;
        int32_t position = MovieOrder.front();
        MovieOrder.pop_front();
        return position;
    }
    // Any other order mode always gives 0.
    return 0;
}

bool TFrmCustomVcvPreview::FlashMessageHook(plat::MovieInput Input, int32_t X, int32_t Y) {
    using plat::MovieInput;
    switch (Input) {
    case MovieInput::MouseMove:
        // Mouse moves never reach the movie; one that MouseEndsPreview accepts closes the form.
        if (MouseEndsPreview(X, Y)) Close();
        return false;
    case MovieInput::LeftDown:
    case MovieInput::LeftUp:
    case MovieInput::LeftDoubleClick:
    case MovieInput::MiddleDown:
    case MovieInput::MiddleUp:
    case MovieInput::MiddleDoubleClick:
    case MovieInput::Wheel:
        // Clicks and the wheel reach the movie only while AllowMouseEvent is set, which FormCreate
        // clears.
        return !AllowMouseEvent;
    case MovieInput::RightDown:
    case MovieInput::RightUp:
        return true; // the movie's context menu never opens
    default:
        return false;
    }
}

void TFrmCustomVcvPreview::FlashReadyStateChange(int32_t NewState) {
    // Progress short of loaded (a player that had to start first) gives the load its full time again.
    if (NewState != plat::kMovieLoaded) {
        // Only a running timer is restarted, so progress after the load ended does not start a new
        // countdown.
        if (Timer_Load->Enabled()) {
            Timer_Load->SetEnabled(false);
            Timer_Load->SetEnabled(true);
        }
        return;
    }
    Timer_Load->SetEnabled(false);
    // A loaded movie clears the failure set, so the give-up check starts over from here.
    failedSincePlayed_.clear();
    // The end-of-movie timer runs only for a loaded movie; MovieFailed stops it.
    Timer_IsStop->SetEnabled(true);
    // The playing movie is logged to standard error only when SOMNEX_DEBUG is exactly "1".
    if (const char* debug = std::getenv("SOMNEX_DEBUG"); debug && std::string(debug) == "1")
        std::fprintf(stderr, "somnex: movie \"%s\" plays\n", CurrentMovieFile.c_str());
}

void TFrmCustomVcvPreview::Timer_LoadTimer() {
    Timer_Load->SetEnabled(false);
    // With the limit at 10000 ms, the reason reads "within 10 seconds".
    MovieFailed(CurrentMovieFile,
                "it was not ready to play within " + std::to_string(kMovieLoadLimitMs / 1000) + " seconds");
}

void TFrmCustomVcvPreview::MovieFailed(const std::string& FileName, const std::string& Reason) {
    Timer_Load->SetEnabled(false);
    Timer_IsStop->SetEnabled(false);
    // The insert succeeds only the first time a file fails, so repeat failures are not reported
    // again.
    if (reported_.insert(FileName).second) {
        const std::string line = "somnex: movie \"" + FileName + "\" skipped: " + Reason;
        if (reportSkip_)
            reportSkip_(line);
        else
            std::fprintf(stderr, "%s\n", line.c_str());
    }
    // Every failure joins the set PlayMovie checks, whether or not it was reported.
    failedSincePlayed_.insert(FileName);
    // The control that failed is released by the next start, outside its own report.
    if (!GaveUp) Timer_Start->SetEnabled(true);
}

} // namespace somnex
