#pragma once
// One movie control over two players: SWF content, and any file named .swf, goes to the SWF
// player, everything else to the video player. The player is chosen when a movie is loaded; the settings made
// before that reach it then.
#include "platform/movie/MovieControl.h"

namespace plat {

// Makes a control that chooses between the controls the two factories make.
MovieControlFactory SwitchingMovieControls(MovieControlFactory Swf, MovieControlFactory Video);

} // namespace plat
