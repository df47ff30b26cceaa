/*
 * Implements the base player form's event handlers against the services and window it is given.
 * Showing hides the cursor and marks the screensaver running, and closing undoes both and empties
 * a clipboard that holds a bitmap. In run mode 1, a close query runs the password check with
 * PasswordCheckActive raised around it.
 */
#include "engine/preview/BasePreview.h"

#include "engine/core/SharedRandom.h"
#include "engine/preview/PreviewHelpers.h"
#include "platform/screensaver/PasswordSetting.h"
#include "platform/screensaver/ScreenSaver.h"

#include <exception>

namespace somnex {

TFrmBasePreview::TFrmBasePreview(IPreviewServices& Services, const TPreviewWindowFactory& MakeWindow)
    : services_(Services), window_(MakeWindow(*this)) {}

void TFrmBasePreview::FormCreate() {
    // The shared random source is seeded from the services' clock once, at creation.
    TheRandom().SetSeed(services_.ClockSeed());
    window_->MoveTo(0, 0);
}

void TFrmBasePreview::FormShow() {
    PasswordCheckActive = false;
    services_.HideCursor();
    TheMouseMeasure().NoteCursorPos();
    services_.SetScreenSaverRunning(true);
    InitPlayState();
}

void TFrmBasePreview::FormActivate() {
    window_->BringToForeground();
}

bool TFrmBasePreview::FormCloseQuery() {
    // Only run mode 1 asks for a password; any other mode may close at once.
    if (RunMode != 1) return true;
    PasswordCheckActive = true;
    bool allowed = false;
    // The flag is lowered on both return and exception, so a throwing check never leaves it set.
    try {
        allowed = CheckScreenSaverPassword();
    } catch (...) {
        PasswordCheckActive = false;
        throw;
    }
    PasswordCheckActive = false;
    return allowed;
}

void TFrmBasePreview::FormClose() {
    if (services_.ClipboardHasBitmap()) services_.EmptyClipboard();
    services_.SetScreenSaverRunning(false);
    services_.ShowCursor();
    window_->SetWidth(0);
}

void TFrmBasePreview::FormKeyUp(int32_t Key) {
    if (Key == VK_SNAPSHOT) services_.EmptyClipboard();
}

void TFrmBasePreview::SetRunMode(uint8_t Mode) {
    RunMode = Mode;
    // Modes other than 0 and 1 leave the stay-on-top setting as it was.
    if (Mode == 0) window_->SetStayOnTop(false);
    if (Mode == 1) window_->SetStayOnTop(true);
}

bool TFrmBasePreview::CheckScreenSaverPassword() {
    if (!PasswordWanted()) return true;
    window_->ShowArrowCursor();
    bool result = true;
    // Without a loadable library or its verify function, the result stays true and closing is
    // allowed.
    if (auto library = services_.LoadPasswordLibrary(); library && library->HasVerifyFunction())
        result = library->VerifyScreenSavePwd(window_->Handle());
    window_->HideCursorOverForm();
    return result;
}

bool ScreenSaverPasswordWanted() {
    return plat::ScreenSaverPasswordSetting().Wanted;
}

} // namespace somnex
