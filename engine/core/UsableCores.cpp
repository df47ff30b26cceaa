#include "engine/core/PrepareInOrder.h"

#include <sched.h>

#include <thread>

namespace somnex {

int32_t UsableCores() {
    // The affinity mask, not the machine's count: `taskset -c 0` means one core.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
    return int32_t(std::max(std::thread::hardware_concurrency(), 1u));
}

} // namespace somnex
