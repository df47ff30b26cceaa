#pragma once
// The two player forms: the slideshow (PcvEnginePreview.h) and the Flash player
// (VcvEnginePreview.h).
#include "engine/preview/PcvEnginePreview.h"
#include "engine/preview/PreviewPlayer.h"
#include "engine/preview/VcvEnginePreview.h"
