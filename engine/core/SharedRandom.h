#pragma once
// The engine's one pseudo-random generator, shared by slide placement, the player and the effects,
// so that a fixed seed replays a whole show.
#include <cstdint>

namespace somnex {

class SharedRandom {
public:
    uint32_t Seed() const { return seed_; }
    void SetSeed(uint32_t seed) {
        seed_ = seed;
        ++uses_;
    }
    // 0 .. n-1 (0 for n <= 0): a linear congruential step, then the high half of seed × n.
    int32_t Random(int32_t n) {
        seed_ = seed_ * 134775813u + 1u;
        ++uses_;
        if (n <= 0) return 0;
        return int32_t((uint64_t(seed_) * uint64_t(uint32_t(n))) >> 32);
    }

    // How many draws and seedings this generator (and the ones it was copied from) has seen: work
    // that left it unchanged did not depend on where the sequence stood.
    uint64_t Uses() const { return uses_; }

private:
    uint32_t seed_ = 0;
    uint64_t uses_ = 0;
};

// The library-wide instance, or this thread's own while a ThreadRandom lives on it.
SharedRandom& TheRandom();

// For as long as it lives, TheRandom() on this thread is a generator of the thread's own that
// starts where `start` stands: a worker preparing slides beside a running show draws from it, so
// it neither races with the show nor shifts the show's sequence.
class ThreadRandom {
public:
    explicit ThreadRandom(SharedRandom start);
    ~ThreadRandom();
    ThreadRandom(const ThreadRandom&) = delete;
    ThreadRandom& operator=(const ThreadRandom&) = delete;

    // Where the thread's generator stands now.
    const SharedRandom& Now() const { return own_; }

private:
    SharedRandom own_;
    SharedRandom* previous_;
};

} // namespace somnex
