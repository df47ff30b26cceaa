#pragma once
// The one entry of the SWF module: fills in its control factory and answers whether the
// emulator's files are there (without them its controls fail every movie, saying so). Both sides are built
// from this tree by the same compiler.
#include "platform/movie/MovieControl.h"

inline constexpr const char* kSwfModuleFile = "libsomnex_swf.so";
inline constexpr const char* kSwfModuleEntry = "somnex_swf_controls";
using SwfModuleEntry = bool (*)(plat::MovieControlFactory* controls);
