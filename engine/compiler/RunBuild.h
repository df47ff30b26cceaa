#pragma once
// A build run the way the compiler objects run it: given the checked parameter list, in the progress
// dialog when there is a display, else on the terminal.
#include "engine/compiler/BuildProgress.h"

#include <cstdint>
#include <string>
#include <vector>

namespace somnex {

// Params: player, output, project, work folder, parameter, image and music library file names.
// True when the package was completed without cancel or error; errors go to ErrorBox.
bool RunPcvBuild(const std::vector<std::string>& Params, int32_t Value, const TErrorBox& ErrorBox);

// Params: player, output, project, work folder, parameter and Flash library file names.
bool RunVcvBuild(const std::vector<std::string>& Params, int32_t Value, const TErrorBox& ErrorBox);

} // namespace somnex
