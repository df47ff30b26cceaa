/*
 * Preview requires exactly one parameter, naming an existing file, before handing it to Play. The
 * pcv and vcv objects both reach PlayReal, which differ only in the preview kind. PlayReal builds
 * a Qt window factory and a player factory and gives them to RunPreview. RunPreview decides when
 * the player is made. Exceptions from playing end in an error box and a false result.
 */
#include "engine/com/Unit_ScrPreview.h"

#include "engine/preview/PreviewDriver.h"
#include "engine/preview/QtFlashParts.h"
#include "engine/preview/QtPreviewWindow.h"
#include "engine/preview/QtSlideshowParts.h"
#include "engine/preview/VcvEnginePreview.h"
#include "platform/fs/FileSystem.h"
#include "platform/raster/GuiApp.h"
#include "platform/ui/MessageBoxLogic.h"

#include <cstdio>

namespace somnex {

bool TScrPreview::Preview(bool, int32_t) {
    AbstractError();
}

bool TProductPreview::Preview(bool Flag, int32_t Value) {
    if (EngineParams.size() != 1 || !plat::FileExists(EngineParams[0])) {
        ShowInfo("You input wrong parameter.", plat::MB_ICONINFORMATION);
        return false;
    }
    try {
        return Play(Flag, Value);
    } catch (const std::exception& e) {
        ShowError(e.what(), plat::MB_ICONERROR);
        return false;
    }
}

namespace {

// Real players: the Qt form, the system's services and the engine's message boxes.
bool PlayReal(TPreviewKind Kind, const std::string& File, bool Flag, int32_t Value) {
    plat::EnsureGuiApplication();
    // The report lambda captures this by reference. Errors reported before the form exists
    // therefore set no ErrorShown flag.
    TPreviewPlayer* player = nullptr; // the form, once made: an error shown keeps its project file
    TPreviewErrorReport report = [&player](const std::string& message) {
        if (player) player->ErrorShown = true;
        ShowError(message, plat::MB_ICONERROR);
    };
    // The window factory holds a copy of report, and that copy still reaches player through the
    // reference captured inside it.
    TPreviewWindowFactory window = [report](IPreviewEvents& events) {
        return std::make_unique<QtPreviewWindow>(events, report);
    };
    // Flash gets the vcv form with the flash parts. Every other kind gets the pcv form, with its
    // questions and notices routed to the engine's boxes and its log lines to stderr.
    TPlayerFactory players = [&](TPreviewKind kind) -> std::unique_ptr<TPreviewPlayer> {
        std::unique_ptr<TPreviewPlayer> made;
        if (kind == TPreviewKind::Flash) {
            made = std::make_unique<TFrmVcvEnginePreview>(SystemPreviewServices(), window,
                                                          SystemFlashParts(report));
        } else {
            TPreviewMessages messages{
                [](const std::string& text, uint32_t flags) { return AskYesNo(text, flags); },
                [](const std::string& text, uint32_t flags) { ShowInfo(text, flags); },
                [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }};
            made = std::make_unique<TFrmPcvEnginePreview>(SystemPreviewServices(), window,
                                                          std::move(messages), SystemSlideshowParts(report));
        }
        // From here on, a reported error marks this form.
        player = made.get();
        return made;
    };
    return RunPreview(Kind, File, Flag, Value, players);
}

} // namespace

bool TPcvPreview::Play(bool Flag, int32_t Value) {
    return PlayReal(TPreviewKind::Slideshow, EngineParams[0], Flag, Value);
}

bool TVcvPreview::Play(bool Flag, int32_t Value) {
    return PlayReal(TPreviewKind::Flash, EngineParams[0], Flag, Value);
}

} // namespace somnex
