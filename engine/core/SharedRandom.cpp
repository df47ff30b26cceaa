/*
 * TheRandom returns one process-wide generator, or the calling thread's own while a ThreadRandom
 * lives; nested ThreadRandoms restore the one before them.
 */
#include "engine/core/SharedRandom.h"

namespace somnex {

namespace {
thread_local SharedRandom* threadOwn = nullptr;
} // namespace

SharedRandom& TheRandom() {
    static SharedRandom instance;
    return threadOwn ? *threadOwn : instance;
}

ThreadRandom::ThreadRandom(SharedRandom start) : own_(start), previous_(threadOwn) {
    threadOwn = &own_;
}

ThreadRandom::~ThreadRandom() {
    threadOwn = previous_;
}

} // namespace somnex
