// Items prepared on several threads and handed out in order: the one-after-another results for the
// shared random generator, work running at once, errors, and an early end. Also run under
// ThreadSanitizer.
#include "engine/core/PrepareInOrder.h"
#include "engine/core/UsableCores.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace somnex {
namespace {

// What item i does with the shared generator: 'n' nothing, 'd' two draws, 's' a seeding then a
// draw (as a random caption position does with the clock).
using Pattern = std::string;

std::vector<int32_t> Prepare(char what) {
    SharedRandom& random = TheRandom();
    switch (what) {
    case 'd':
        return {random.Random(1000), random.Random(1000)};
    case 's':
        random.SetSeed(4242);
        return {random.Random(1000)};
    default:
        return {};
    }
}

struct OrderCase {
    Pattern Items;
    int32_t Workers;
    int MostRuns; // how many preparations may run in all
};

void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.Items << " on " << c.Workers << " worker(s)";
}

class PrepareInOrderRandom : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PrepareInOrderRandom, GivesTheOneAfterAnotherResultsAndLeavesTheGeneratorThere) {
    const OrderCase& c = GetParam();
    const int32_t count = int32_t(c.Items.size());
    TheRandom().SetSeed(77);
    std::vector<std::vector<int32_t>> expected;
    std::vector<uint32_t> seedAfter;
    for (char what : c.Items) {
        expected.push_back(Prepare(what));
        seedAfter.push_back(TheRandom().Seed());
    }

    TheRandom().SetSeed(77);
    std::atomic<int> runs{0};
    PrepareInOrder<std::vector<int32_t>> ahead(count, c.Workers, [&](int32_t i) {
        return [&, what = c.Items[size_t(i)]] {
            ++runs;
            return Prepare(what);
        };
    });
    for (int32_t i = 0; i < count; ++i) {
        EXPECT_EQ(ahead.Take(i), expected[size_t(i)]) << "item " << i;
        EXPECT_EQ(TheRandom().Seed(), seedAfter[size_t(i)]) << "after item " << i;
    }
    EXPECT_LE(runs.load(), c.MostRuns);
    EXPECT_GE(runs.load(), count);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrepareInOrderRandom,
                         ::testing::Values(OrderCase{"nnnnnn", 2, 6}, OrderCase{"nnnnnn", 4, 6},
                                           // Every item draws: one guess goes wrong, then one ahead.
                                           OrderCase{"dddddd", 2, 7}, OrderCase{"dddddd", 1, 6},
                                           OrderCase{"ndnndn", 2, 9}, OrderCase{"nnsnnd", 3, 9},
                                           OrderCase{"dnnnnn", 4, 7}, OrderCase{"snsnsn", 2, 9}));

TEST(PrepareInOrder, PreparesAsManyItemsAtOnceAsItHasWorkers) {
    // Item 0 finishes only once item 1 has started: with two workers both run at once.
    std::promise<void> secondStarted;
    std::shared_future<void> started = secondStarted.get_future().share();
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::thread::id> threads(3);
    PrepareInOrder<int> ahead(3, 2, [&](int32_t i) {
        return [&, i] {
            threads[size_t(i)] = std::this_thread::get_id();
            if (i == 1) secondStarted.set_value();
            if (i == 0 && started.wait_for(std::chrono::seconds(30)) != std::future_status::ready) return -1;
            return i;
        };
    });
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ahead.Take(i), i);
        EXPECT_NE(threads[size_t(i)], caller);
    }
}

TEST(PrepareInOrder, AFailedPreparationThrowsWhereItIsTakenAndTheRestFollow) {
    PrepareInOrder<int> ahead(4, 2, [](int32_t i) {
        return [i]() -> int {
            if (i == 1) throw std::runtime_error("cannot prepare 1");
            return i;
        };
    });
    EXPECT_EQ(ahead.Take(0), 0);
    EXPECT_THROW(ahead.Take(1), std::runtime_error);
    EXPECT_EQ(ahead.Take(2), 2);
    EXPECT_EQ(ahead.Take(3), 3);
}

TEST(PrepareInOrder, EndingEarlyWaitsForThePreparationsInFlight) {
    std::atomic<int> prepared{0};
    {
        PrepareInOrder<int> ahead(10, 2, [&](int32_t) { return [&] { return ++prepared; }; });
        EXPECT_GE(ahead.Take(0), 1);
    }
    EXPECT_EQ(prepared.load(), 3) << "items 1 and 2 were started, finished, and nothing after them";
}

TEST(PrepareInOrder, NothingIsPreparedForNoItems) {
    int jobs = 0;
    PrepareInOrder<int> ahead(0, 2, [&](int32_t) {
        ++jobs;
        return [] { return 0; };
    });
    EXPECT_EQ(jobs, 0);
}

TEST(PrepareInOrder, UsesTheCoresItMayRunOn) {
    EXPECT_GE(UsableCores(), 1);
    EXPECT_LE(UsableCores(), int32_t(std::max(std::thread::hardware_concurrency(), 1u)));
}

} // namespace
} // namespace somnex
