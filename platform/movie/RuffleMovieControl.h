#pragma once
// The movie control for SWF files: the Ruffle emulator in a Qt WebEngine view that fills the
// form. The view loads its page from the loopback movie server and may request nothing else.
// There is no end-of-movie report: a movie that does not loop ends after its frame count divided
// by its frame rate of playing time, and is then suspended.
#include "platform/movie/MovieControl.h"

namespace plat {

// Controls whose views are children of the QWidget passed as Parent. Without Qt WebEngine every
// movie fails with a reason that says so.
MovieControlFactory RuffleMovieControls();

// Renderer and process state for a test or benchmark: true when this build has the SWF player.
bool HaveSwfPlayer();

} // namespace plat
