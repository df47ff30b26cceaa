#pragma once
// The movie control the Flash preview uses: SWF files through the emulator, other movies through
// Qt Multimedia.
#include "platform/movie/MovieControl.h"

namespace plat {

MovieControlFactory SystemMovieControls();

} // namespace plat
