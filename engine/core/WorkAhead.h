#pragma once
// Work prepared ahead on a second thread while the caller goes on with what it has.
#include <chrono>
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

} // namespace somnex
