#include "platform/common/FrameClock.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(FrameClock, TicksOnAFixedGridFromTheStart) {
    FrameClock clock(25); // 40 ms a frame
    EXPECT_EQ(clock.due(100.0), 0) << "a stopped clock has nothing due";
    clock.start(100.0);
    EXPECT_EQ(clock.due(100.039), 0);
    EXPECT_NEAR(clock.untilNext(100.039), 0.001, 1e-9);
    EXPECT_EQ(clock.due(100.041), 1);
    // Late wake-ups do not shift the grid: the next tick is still due at
    // 100.080, not 40 ms after the late one.
    EXPECT_NEAR(clock.untilNext(100.041), 0.039, 1e-9);
    EXPECT_EQ(clock.due(100.081), 1);
    EXPECT_EQ(clock.due(100.081), 0) << "a tick is handed out once";
}

TEST(FrameClock, NoDriftOverAThousandFrames) {
    FrameClock clock(24);
    clock.start(0);
    int ticks = 0;
    // Waking 3 ms late every time, as a loop rounding its waits up would.
    double now = 0;
    while (now < 1000.0 / 24) {
        now += clock.untilNext(now) + 0.003;
        ticks += clock.due(now);
    }
    EXPECT_EQ(ticks, 1000);
}

TEST(FrameClock, CatchesUpAFewTicksAfterAStallThenRestartsTheGrid) {
    FrameClock clock(10, 3);
    clock.start(0);
    EXPECT_EQ(clock.due(0.25), 2) << "a short delay is caught up fully";
    EXPECT_EQ(clock.due(5.0), 3) << "a long stall gives a few ticks, not a burst of 47";
    EXPECT_EQ(clock.due(5.05), 0);
    EXPECT_NEAR(clock.untilNext(5.05), 0.05, 1e-9);
}

TEST(FrameClock, StopAndRestart) {
    FrameClock clock(10);
    clock.start(0);
    clock.stop();
    EXPECT_FALSE(clock.running());
    EXPECT_EQ(clock.due(10), 0);
    EXPECT_EQ(clock.untilNext(10), 0);
    // Time spent stopped is not owed when playback starts again.
    clock.start(10);
    EXPECT_EQ(clock.due(10.05), 0);
    EXPECT_EQ(clock.due(10.11), 1);
}

} // namespace
} // namespace platform
