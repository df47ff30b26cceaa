#pragma once
// The real components of the Flash form: Qt timers and the system's movie controls.
#include "engine/preview/CustomVcvPreview.h"
#include "engine/preview/QtPreviewWindow.h"

namespace somnex {

TVcvPreviewParts SystemFlashParts(TPreviewErrorReport Report);

} // namespace somnex
