/*
 * Gives the Flash preview one switching factory over the SWF emulator's controls and Qt
 * Multimedia's.
 */
#include "platform/movie/SystemMovieControls.h"

#include "platform/movie/MovieSwitch.h"
#include "platform/movie/QtMovieControl.h"
#include "platform/movie/RuffleMovieControl.h"

namespace plat {

MovieControlFactory SystemMovieControls() {
    return SwitchingMovieControls(RuffleMovieControls(), QtMovieControls());
}

} // namespace plat
