#pragma once
// A movie control that plays nothing: every SWF movie loaded into it fails with one reason.
#include "platform/movie/MovieControl.h"

#include <string>

namespace plat {

// Controls whose every load is reported, after the call returns, as failed for `reason`.
MovieControlFactory UnplayableSwfControls(std::string reason);

} // namespace plat
