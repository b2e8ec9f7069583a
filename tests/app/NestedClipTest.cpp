// Clips placed on a frame (the boards' clear and home controls in the
// fixture) play their own frames on the app's ticks, keep the platform
// ticking only while they play, and keep the clicks bound on them.

#include "app/App.h"
#include "app/AppRoot.h"
#include "engine/timeline/TimelineClip.h"
#include "platform/headless/HeadlessDriver.h"
#include "support/DriverSupport.h"
#include "support/FixtureArtwork.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

class NestedClip : public testing::Test {
  protected:
    // Home menu, then the drawing button, ticked until the board stops: the
    // controls' clips are on their first frame.
    void SetUp() override {
        testsupport::must(d.settle());
        testsupport::must(d.tap("draw_btn"));
        while (d.playing())
            d.tick();
        ASSERT_EQ(d.currentLabel(), "draw");
    }

    engine::TimelineClip& clip(std::string_view name) {
        auto* c = dynamic_cast<engine::TimelineClip*>(d.named(name));
        EXPECT_NE(c, nullptr) << name << " is not a clip instance";
        return *c;
    }

    platform::headless::HeadlessDriver d = testsupport::driver(fixture::appArtwork());
};

TEST_F(NestedClip, PlaysItsFramesOnceOnAppTicksAndThenStops) {
    engine::TimelineClip& reset = clip("reset_mc");
    // Placed by the root's frame, so the root's ticks reach it.
    const auto& nested = d.root().nestedClips();
    EXPECT_NE(std::find(nested.begin(), nested.end(), &reset), nested.end());
    EXPECT_EQ(reset.kind(), engine::ObjectKind::Clip);
    EXPECT_TRUE(reset.receivesPointer());
    EXPECT_EQ(reset.timeline().currentFrame(), 1);
    EXPECT_TRUE(reset.timeline().playing());
    EXPECT_TRUE(d.app().wantsTicks()) << "the root has stopped but its clips play";

    // Pointer events between ticks do not move it.
    d.move({320, 200});
    d.press({320, 200});
    d.release({320, 200});
    EXPECT_EQ(reset.timeline().currentFrame(), 1);

    for (int frame = 2; frame <= fixture::kBounceFrames; ++frame) {
        d.tick();
        EXPECT_EQ(reset.timeline().currentFrame(), frame);
        EXPECT_EQ(clip("home_mc").timeline().currentFrame(), frame);
    }
    // The last frame holds: one more tick stops it, and the app goes idle.
    d.tick();
    EXPECT_EQ(reset.timeline().currentFrame(), fixture::kBounceFrames);
    EXPECT_FALSE(reset.timeline().playing());
    EXPECT_FALSE(d.app().wantsTicks());
    d.tick(3);
    EXPECT_EQ(reset.timeline().currentFrame(), fixture::kBounceFrames);
    EXPECT_EQ(&reset, d.named("reset_mc")) << "the clip itself stays across its frames";
}

TEST_F(NestedClip, ClipsBuiltBetweenTicksAdvanceOnTheNextTick) {
    // Clear shows draw2 from a tap: its new clips start on frame 1 and the
    // next tick takes them to frame 2.
    d.tick(fixture::kBounceFrames);
    testsupport::must(d.tap("reset_mc"));
    ASSERT_EQ(d.currentLabel(), "draw2");
    EXPECT_EQ(clip("reset_mc").timeline().currentFrame(), 1);
    d.tick();
    EXPECT_EQ(clip("reset_mc").timeline().currentFrame(), 2);
}

TEST_F(NestedClip, ClicksBoundOnTheClipSurviveItsFrameChanges) {
    // Each frame change rebuilds the clip's content; the board's bindings on
    // the clip itself still fire, mid-animation and after it ends.
    d.tick(2);
    ASSERT_TRUE(clip("reset_mc").timeline().playing());
    testsupport::must(d.tap("reset_mc"));
    EXPECT_EQ(d.currentLabel(), "draw2");
    testsupport::must(d.settle());
    EXPECT_FALSE(clip("reset_mc").timeline().playing());
    testsupport::must(d.tap("reset_mc"));
    EXPECT_EQ(d.currentLabel(), "draw");
    testsupport::must(d.settle());
    testsupport::must(d.tap("home_mc"));
    testsupport::must(d.settle());
    EXPECT_EQ(d.currentSequence(), "home");
}

} // namespace
