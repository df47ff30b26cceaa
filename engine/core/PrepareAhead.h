#pragma once
// Work prepared ahead on a second thread while the caller goes on with what it has.
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <utility>

namespace somnex {

// One piece of work at a time, on a second thread; the caller takes its result when it needs it.
// Work started with `Elsewhere` false runs at Take on the caller's thread instead, for comparison.
template <typename T>
class WorkAhead {
public:
    WorkAhead() = default;
    // Waits for work still running; its result is dropped.
    ~WorkAhead() { Wait(); }
    WorkAhead(const WorkAhead&) = delete;
    WorkAhead& operator=(const WorkAhead&) = delete;

    // Only when nothing is pending.
    void Start(std::function<T()> work, bool elsewhere = true) {
        next_ = std::async(elsewhere ? std::launch::async : std::launch::deferred, std::move(work));
    }
    bool Pending() const { return next_.valid(); }
    // The result of the pending work, waiting for it; work that threw rethrows here.
    T Take() { return next_.get(); }
    // Waits for pending work and drops it; work that was to run at Take never runs.
    void Wait() {
        if (!next_.valid()) return;
        if (next_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) next_.wait();
        next_ = {};
    }

private:
    std::future<T> next_;
};

// Items 0..count-1 handled in order, each prepared one step ahead on a second thread: while the
// caller handles item i, item i + 1 is being prepared. Preparations run one after another, in
// order, so whatever they share (the shared random generator) sees the same sequence as a loop
// doing both in turn.
template <typename T>
class PrepareAhead {
public:
    // `job(i)` runs on the caller's thread (reading what only it may read) and returns the work
    // that prepares item i on the second thread.
    using Job = std::function<std::function<T()>(int32_t)>;

    PrepareAhead(int32_t count, Job job) : count_(count), job_(std::move(job)) { Start(0); }
    PrepareAhead(const PrepareAhead&) = delete;
    PrepareAhead& operator=(const PrepareAhead&) = delete;

    // Item i, which must be the one after the last taken; starts preparing i + 1. A preparation
    // that threw rethrows here.
    T Take(int32_t i) {
        T item = next_.Take();
        Start(i + 1);
        return item;
    }

private:
    void Start(int32_t i) {
        if (i < count_) next_.Start(job_(i));
    }

    int32_t count_;
    Job job_;
    WorkAhead<T> next_;
};

} // namespace somnex
