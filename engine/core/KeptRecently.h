#pragma once
// The last few values made from their keys, kept so that asking again costs nothing; shared
// safely between threads.
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace somnex {

template <typename Key, typename Value, size_t Count>
class KeptRecently {
public:
    std::optional<Value> Find(const Key& key) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [k, v] : kept_)
            if (k == key) return v;
        return std::nullopt;
    }
    // The oldest is dropped once Count are kept.
    void Add(Key key, Value value) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (kept_.size() == Count) kept_.pop_front();
        kept_.emplace_back(std::move(key), std::move(value));
    }

private:
    std::mutex mutex_;
    std::deque<std::pair<Key, Value>> kept_;
};

} // namespace somnex
