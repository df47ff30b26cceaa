// This build has no Qt WebEngine: every SWF movie fails with a reason that says so.
#include "platform/movie/RuffleMovieControl.h"
#include "platform/movie/UnplayableSwfControl.h"

namespace plat {

MovieControlFactory RuffleMovieControls() {
    return UnplayableSwfControls("this build plays no SWF movies (it has no Qt WebEngine)");
}

bool HaveSwfPlayer() {
    return false;
}

} // namespace plat
