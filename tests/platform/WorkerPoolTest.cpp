#include "platform/common/WorkerPool.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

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

} // namespace
} // namespace platform
