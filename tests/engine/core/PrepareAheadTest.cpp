// One item prepared ahead on a second thread: order, the hand-over of what preparations share,
// errors, and an early end. Also run under ThreadSanitizer.
#include "engine/core/PrepareAhead.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace somnex {
namespace {

TEST(PrepareAhead, ItemsComeInOrderWhileTheNextIsPreparedElsewhere) {
    std::vector<std::string> events; // written by the caller's thread only
    int shared = 0;                  // like the shared random generator: touched by every preparation
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::thread::id> workers(5);
    PrepareAhead<int> ahead(5, [&](int32_t i) {
        events.push_back("job " + std::to_string(i));
        return [&, i] {
            workers[size_t(i)] = std::this_thread::get_id();
            return 100 * i + shared++;
        };
    });
    for (int32_t i = 0; i < 5; ++i) {
        const int item = ahead.Take(i);
        events.push_back("took " + std::to_string(i));
        EXPECT_EQ(item, 100 * i + i) << "preparations run one after another, in order";
        EXPECT_NE(workers[size_t(i)], caller);
    }
    const std::vector<std::string> expected = {"job 0", "job 1",  "took 0", "job 2",  "took 1",
                                               "job 3", "took 2", "job 4",  "took 3", "took 4"};
    EXPECT_EQ(events, expected);
}

TEST(PrepareAhead, AFailedPreparationThrowsWhereItIsTaken) {
    PrepareAhead<int> ahead(3, [](int32_t i) {
        return [i]() -> int {
            if (i == 1) throw std::runtime_error("cannot prepare 1");
            return i;
        };
    });
    EXPECT_EQ(ahead.Take(0), 0);
    EXPECT_THROW(ahead.Take(1), std::runtime_error);
}

TEST(PrepareAhead, EndingEarlyWaitsForThePreparationInFlight) {
    int prepared = 0;
    {
        PrepareAhead<int> ahead(10, [&](int32_t) { return [&] { return ++prepared; }; });
        EXPECT_EQ(ahead.Take(0), 1);
    }
    EXPECT_EQ(prepared, 2) << "item 1 was started, finished, and nothing after it";
}

TEST(PrepareAhead, NothingIsPreparedForNoItems) {
    int jobs = 0;
    PrepareAhead<int> ahead(0, [&](int32_t) {
        ++jobs;
        return [] { return 0; };
    });
    EXPECT_EQ(jobs, 0);
}

} // namespace
} // namespace somnex
