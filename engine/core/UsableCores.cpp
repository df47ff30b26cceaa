/*
 * Counts the cores in this process's affinity mask, falling back to the hardware thread count, and
 * never returns below one.
 */
#include "engine/core/UsableCores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace somnex {

int32_t UsableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
    return int32_t(std::max(std::thread::hardware_concurrency(), 1u));
}

} // namespace somnex
