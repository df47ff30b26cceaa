// The SWF emulator's controls as a module of their own, loaded by the engine library only when a
// movie is to be played (SwfModuleLoader.cpp).
#include "platform/movie/RuffleMovieControl.h"
#include "platform/movie/SwfModule.h"

extern "C" __attribute__((visibility("default"))) bool
somnex_swf_controls(plat::MovieControlFactory* controls) {
    *controls = plat::RuffleMovieControls();
    return plat::HaveSwfPlayer();
}
