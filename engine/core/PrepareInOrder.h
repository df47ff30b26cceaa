#pragma once
// Items of a list prepared on several threads at once and handed out in list order, with the
// results a loop preparing them one after another would give.
#include "engine/core/SharedRandom.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <optional>
#include <utility>

namespace somnex {

// Items 0..count-1, up to `workers` of them prepared at once on threads of their own while the
// caller handles the items before them.
//
// Preparations may draw on the shared random generator. Each draws from a generator of its own
// that starts where the one-after-another loop would have left the shared one. While items before
// it are still being prepared that place is a guess, that they draw nothing; a preparation that
// drew from a wrong guess is done again, in order, on the caller's thread. Once an item is seen
// to draw, the next is started only when every item before it is taken, so a list whose items
// all draw is prepared one ahead and wastes no work.
template <typename T>
class PrepareInOrder {
public:
    // `job(i)` runs on the caller's thread (reading what only it may read) and returns the work
    // that prepares item i; that work may run twice, on a worker and then on the caller's thread.
    using Job = std::function<std::function<T()>(int32_t)>;

    PrepareInOrder(int32_t count, int32_t workers, Job job)
        : count_(count), workers_(std::max(workers, 1)), job_(std::move(job)), actual_(TheRandom()) {
        Fill();
    }
    // Work in flight is waited for (each future of std::async does) and dropped.
    ~PrepareInOrder() = default;
    PrepareInOrder(const PrepareInOrder&) = delete;
    PrepareInOrder& operator=(const PrepareInOrder&) = delete;

    // Item i, which must be the one after the last taken; the shared generator then stands where
    // the one-after-another loop leaves it after item i. A preparation that threw rethrows here.
    T Take(int32_t) {
        Slot slot = std::move(slots_.front());
        slots_.pop_front();
        Outcome done = slot.Result.get();
        if (done.Drew && done.Start.Seed() != actual_.Seed()) done = Run(slot.Work, actual_);
        if (done.Drew) actual_ = done.End;
        lastDrew_ = done.Drew;
        TheRandom() = actual_;
        Fill();
        if (done.Error) std::rethrow_exception(done.Error);
        return std::move(*done.Value);
    }

private:
    struct Outcome {
        SharedRandom Start;
        SharedRandom End;
        bool Drew = false;
        std::optional<T> Value;
        std::exception_ptr Error;
    };
    struct Slot {
        std::function<T()> Work;
        SharedRandom Start;
        std::future<Outcome> Result;
    };

    static Outcome Run(const std::function<T()>& work, SharedRandom start) {
        ThreadRandom own(start);
        Outcome done;
        done.Start = start;
        try {
            done.Value.emplace(work());
        } catch (...) {
            done.Error = std::current_exception();
        }
        done.End = own.Now();
        done.Drew = own.Now().Uses() != start.Uses();
        return done;
    }

    void Fill() {
        while (next_ < count_ && int32_t(slots_.size()) < workers_ && (slots_.empty() || !lastDrew_)) {
            // After items still in flight, the guess is that they draw nothing.
            const SharedRandom start = slots_.empty() ? actual_ : slots_.back().Start;
            std::function<T()> work = job_(next_++);
            std::future<Outcome> result =
                std::async(std::launch::async, [work, start] { return Run(work, start); });
            slots_.push_back({std::move(work), start, std::move(result)});
        }
    }

    int32_t count_;
    int32_t workers_;
    Job job_;
    int32_t next_ = 0;
    SharedRandom actual_; // where the shared generator stands before the next item to be taken
    bool lastDrew_ = false;
    std::deque<Slot> slots_;
};

} // namespace somnex
