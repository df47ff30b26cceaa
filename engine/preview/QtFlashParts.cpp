/*
 * Bundles the system movie controls with Qt timers whose handler errors go to Report; the third
 * part stays null.
 */
#include "engine/preview/QtFlashParts.h"

#include "engine/preview/QtSlideshowParts.h"
#include "platform/movie/SystemMovieControls.h"

namespace somnex {

TVcvPreviewParts SystemFlashParts(TPreviewErrorReport Report) {
    return TVcvPreviewParts{plat::SystemMovieControls(), QtTimerFactory(std::move(Report)), nullptr};
}

} // namespace somnex
