/*
 * Plays the movies of a Flash project in a preview form. LoadProject opens the project as a
 * private working copy and copies its exit settings into the shared preview flags and its mouse
 * settings onto the form. Activation arms Timer_Start, whose tick starts a movie through
 * StartNextMovie. Timer_IsStopTimer polls until the control stops, then replays a lone movie or
 * picks the next one. FormClose hands the project to FinishProject, and the destructor closes any
 * project still held.
 */
#include "engine/preview/VcvEnginePreview.h"

#include "brindlewood/EngineError.h"
#include "engine/preview/PreviewFlags.h"

namespace somnex {

// A form released without having closed (its start failed) still gives back the working copy.
TFrmVcvEnginePreview::~TFrmVcvEnginePreview() {
    if (Project) Project->CloseProject();
}

void TFrmVcvEnginePreview::LoadProject(const std::string& FileName) {
    Project = std::make_unique<TIniVCVProjectFile>();
    Project->PrivateWorkingCopy = true;
    // A file that fails to open raises but leaves Project set, so the destructor still calls
    // CloseProject on it.
    if (!Project->OpenProject(FileName)) throw EngineError("\"" + FileName + "\" is not a Flash project.");
    // FormKeyUp reads the exit settings from the shared flags; the mouse settings stay on this
    // form.
    ThePreviewFlags().ExitOnKey = Project->ControlSetting.RestoreNormalKey;
    ThePreviewFlags().ExitOnMouse = Project->ControlSetting.RestoreMouse;
    ShowMouseCursor = Project->ControlSetting.ShowMouseCursor;
    AllowMouseEvent = Project->ControlSetting.AllowMouseEvent;
}

void TFrmVcvEnginePreview::FormShow() {
    TFrmCustomVcvPreview::FormShow();
    if (ShowMouseCursor) Services().ShowCursor();
}

void TFrmVcvEnginePreview::FormActivate() {
    TFrmCustomVcvPreview::FormActivate();
    // The first movie starts on a later Timer_Start tick, not inside this handler.
    Timer_Start->SetEnabled(true);
}

void TFrmVcvEnginePreview::FormClose() {
    TFrmCustomVcvPreview::FormClose();
    if (Project) FinishProject(*Project);
}

void TFrmVcvEnginePreview::FormKeyUp(int32_t Key) {
    TFrmCustomVcvPreview::FormKeyUp(Key);
    const TPreviewFlags& flags = ThePreviewFlags();
    // While a password check runs, no key closes the form through this handler.
    if (PasswordCheckActive) return;
    // With ExitOnKey set, any key closes the form. Otherwise Escape closes it only when mouse exit
    // is off; for example, with ExitOnKey false and ExitOnMouse true, Escape does nothing here.
    if (flags.ExitOnKey || (!flags.ExitOnMouse && Key == VK_ESCAPE)) Close();
}

// The movie fills the form; before the first one is loaded the form itself sees the mouse.
void TFrmVcvEnginePreview::MouseMove(int32_t X, int32_t Y) {
    FlashMessageHook(plat::MovieInput::MouseMove, X, Y);
}

std::string TFrmVcvEnginePreview::NextMovieFile(int32_t OrderMode, int32_t Count) {
    // NextMoviePosition picks an index from the order mode and count, and only the file name of
    // that record is used.
    return Project->ReadFlash(NextMoviePosition(OrderMode, Count)).FileName;
}

int32_t TFrmVcvEnginePreview::MovieCount() const {
    return Project ? Project->GetFlashCount() : 0;
}

void TFrmVcvEnginePreview::StartNextMovie() {
    const int32_t count = MovieCount();
    if (count <= 0 || GaveUp) return; // nothing to play: the screen stays black
    // A false result means the movie did not start. Unless that set GaveUp, the timer is armed
    // again, and the next tick makes a fresh pick.
    if (!PlayMovie(NextMovieFile(Project->FlashSetting.OrderMode, count), Project->FlashSetting) && !GaveUp)
        Timer_Start->SetEnabled(true);
}

void TFrmVcvEnginePreview::Timer_StartTimer() {
    // Disabled first so that each tick starts at most one movie; StartNextMovie arms it again only
    // after a failed start.
    Timer_Start->SetEnabled(false);
    StartNextMovie();
}

void TFrmVcvEnginePreview::Timer_IsStopTimer() {
    // While the control still plays, this returns and the timer keeps polling.
    if (FlashControl && FlashControl->IsPlaying()) return;
    Timer_IsStop->SetEnabled(false);
    // With exactly one movie, it is replayed once and the control loops it; with more, the next
    // one is picked.
    if (Project && MovieCount() == 1)
        ReplayMovie(CurrentMovieFile); // the control loops it from now on
    else
        StartNextMovie();
}

} // namespace somnex
