#pragma once
// How many cores this process may run on.
#include <cstdint>

namespace somnex {

// The process's affinity mask counted, at least 1: `taskset -c 0` means one core.
int32_t UsableCores();

} // namespace somnex
