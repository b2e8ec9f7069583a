#include "platform/common/WorkerPool.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace platform {
namespace {

TEST(WorkerPool, RunsEveryJobOnceInEveryBatch) {
    // Fewer jobs than threads, as many, many more; no workers at all.
    for (const int extra : {0, 3}) {
        WorkerPool pool(extra);
        EXPECT_EQ(pool.threads(), extra + 1);
        for (const int count : {0, 1, 4, 50}) {
            std::vector<std::atomic<int>> runs(std::size_t(count) + 1);
            pool.run(count, [&](int i) { runs[std::size_t(i)].fetch_add(1); });
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(runs[std::size_t(i)].load(), 1) << "job " << i << " of " << count;
            EXPECT_EQ(runs[std::size_t(count)].load(), 0);
        }
    }
}

TEST(WorkerPool, RethrowsAFailureOnceTheBatchIsOver) {
    WorkerPool pool(3);
    std::atomic<int> finished{0};
    EXPECT_THROW(pool.run(8,
                          [&](int i) {
                              if (i == 2)
                                  throw std::runtime_error("band 2 failed");
                              finished.fetch_add(1);
                          }),
                 std::runtime_error);
    EXPECT_EQ(finished.load(), 7) << "the other jobs still run";
    // The pool is still usable afterwards.
    std::atomic<int> again{0};
    pool.run(5, [&](int) { again.fetch_add(1); });
    EXPECT_EQ(again.load(), 5);
}

#if defined(__linux__)
TEST(WorkerPool, CountsTheCoresOfTheAffinityMaskNotTheMachine) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(usableCores(), CPU_COUNT(&all));
    // Confined to one of them, as `taskset -c N` would start the process.
    int first = 0;
    while (!CPU_ISSET(first, &all))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int confined = usableCores();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(confined, 1);
}
#endif

} // namespace
} // namespace platform
