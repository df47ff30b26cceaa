#pragma once
// Items 0..count-1 handled in order, each prepared one step ahead on a second thread: while the
// caller handles item i, item i + 1 is being prepared. Preparations run one after another, in
// order, so whatever they share (the shared random generator) sees the same sequence as a loop
// doing both in turn.
#include <cstdint>
#include <functional>
#include <future>
#include <utility>

namespace somnex {

template <typename T>
class PrepareAhead {
public:
    // `job(i)` runs on the caller's thread (reading what only it may read) and returns the work
    // that prepares item i on the second thread.
    using Job = std::function<std::function<T()>(int32_t)>;

    PrepareAhead(int32_t count, Job job) : count_(count), job_(std::move(job)) { Start(0); }
    // Waits for a preparation still running; its item is dropped.
    ~PrepareAhead() {
        if (next_.valid()) next_.wait();
    }
    PrepareAhead(const PrepareAhead&) = delete;
    PrepareAhead& operator=(const PrepareAhead&) = delete;

    // Item i, which must be the one after the last taken; starts preparing i + 1. A preparation
    // that threw rethrows here.
    T Take(int32_t i) {
        T item = next_.get();
        Start(i + 1);
        return item;
    }

private:
    void Start(int32_t i) {
        if (i < count_) next_ = std::async(std::launch::async, job_(i));
    }

    int32_t count_;
    Job job_;
    std::future<T> next_;
};

} // namespace somnex
