// The sequencer's state machine on a tiny clip: frames 1-3 "a" (label "a3"),
// frames 4-6 "b" (labels "b4", "b6").

#include "engine/timeline/Timeline.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Timeline;

engine::ClipDef tinyClip() {
    engine::ClipDef clip;
    clip.name = "tiny";
    clip.frameCount = 6;
    // A sequence is its name, first frame and length, so "b" covers 4 to 6. Labels carry frame
    // numbers of the clip, not of their sequence.
    clip.sequences = {{"a", 1, 3}, {"b", 4, 3}};
    clip.labels = {{3, "a3"}, {4, "b4"}, {6, "b6"}};
    return clip;
}

// Records every frame entered and every hook run, in order.
class TimelineTest : public testing::Test {
  protected:
    // The order of these members matters: t is built from clip and its callback writes to log, so
    // both must exist before it and outlive it.
    std::vector<std::string> log;
    engine::ClipDef clip = tinyClip();
    Timeline t{clip, [this](int f) { log.push_back("enter " + std::to_string(f)); }};

    // Takes a frame counted from 1 and converts it to the hook's index counted from 0. With stops
    // set, the hook calls stop() while the move that ran it is still under way.
    void hookOn(int frame, bool stops) {
        t.setEntryHook(frame - 1, [this, frame, stops] {
            log.push_back("hook " + std::to_string(frame));
            if (stops)
                t.stop();
        });
    }
};

TEST_F(TimelineTest, PlaysOneFramePerTickAndStopsAtTheEndOfItsSequence) {
    // Before start() the clip is on no frame: 0 stands for none, and there is no current sequence.
    EXPECT_EQ(t.currentFrame(), 0);
    EXPECT_EQ(t.currentSequence(), nullptr);
    t.start();
    EXPECT_TRUE(t.playing());
    t.tick();
    t.tick();
    EXPECT_EQ(t.currentFrame(), 3);
    EXPECT_EQ(t.currentLabel(), "a3");
    t.tick(); // would run into "b"
    EXPECT_EQ(t.currentFrame(), 3);
    EXPECT_FALSE(t.playing());
    EXPECT_EQ(log, (std::vector<std::string>{"enter 1", "enter 2", "enter 3"}));
}

TEST_F(TimelineTest, HooksRunAfterTheFrameIsBuiltAndAStoppingHookEndsTheRun) {
    hookOn(2, true);
    t.start();
    t.tick();
    EXPECT_FALSE(t.playing());
    // Stopped by the hook, so this tick enters nothing and adds nothing to the log.
    t.tick();
    EXPECT_EQ(t.currentFrame(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"enter 1", "enter 2", "hook 2"}));
    EXPECT_EQ(t.entryHookCount(), 1);
    EXPECT_TRUE(t.hasEntryHook(1));
    EXPECT_FALSE(t.hasEntryHook(0));
}

TEST_F(TimelineTest, PlayFromCountsFramesWithinTheSequenceAndEndsInTheMoveWhenStopped) {
    hookOn(5, true);
    hookOn(4, false);
    t.start();
    // Frame 2 of "b" is 4 + 2 - 1 = 5. The move succeeds and returns true, yet the stop made by
    // the hook on 5 must hold after it.
    ASSERT_TRUE(t.playFrom("b", 2));
    EXPECT_EQ(t.currentFrame(), 5);
    EXPECT_EQ(t.currentSequence()->name, "b");
    EXPECT_FALSE(t.playing());

    log.clear();
    ASSERT_TRUE(t.playFrom("b", 1));
    EXPECT_TRUE(t.playing());
    t.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"enter 4", "hook 4", "enter 5", "hook 5"}));
    EXPECT_FALSE(t.playing());
}

TEST_F(TimelineTest, GotoLabelStopsAndStaysWithinTheCurrentSequence) {
    t.start();
    ASSERT_TRUE(t.gotoLabelAndStop("a3"));
    EXPECT_EQ(t.currentFrame(), 3);
    EXPECT_FALSE(t.playing());
    t.tick();
    EXPECT_EQ(t.currentFrame(), 3);
    // "b6" belongs to another sequence.
    EXPECT_FALSE(t.gotoLabelAndStop("b6"));
    EXPECT_EQ(t.currentFrame(), 3);
    // Makes "b" the current sequence, after which its label "b6" can be reached.
    ASSERT_TRUE(t.playFrom("b", 1));
    ASSERT_TRUE(t.gotoLabelAndStop("b6"));
    EXPECT_EQ(t.currentFrame(), 6);
    // The result is a frame of the clip, 4, not the position 1 within "b".
    EXPECT_EQ(*t.findLabel("b4", t.findSequence("b")), 4);
    EXPECT_FALSE(t.findLabel("b4", t.findSequence("a")).has_value());
}

TEST_F(TimelineTest, GotoFrameEntersAnyFrameStoppedAndRunsItsHook) {
    hookOn(5, false);
    t.start();
    log.clear();
    // Counts frames over the whole clip, unlike playFrom, so it can cross from "a" into "b".
    ASSERT_TRUE(t.gotoFrameAndStop(5));
    EXPECT_FALSE(t.playing());
    EXPECT_EQ(t.currentSequence()->name, "b");
    EXPECT_EQ(log, (std::vector<std::string>{"enter 5", "hook 5"}));
    // 0 and 7 lie just outside the clip's frames 1 to 6.
    EXPECT_FALSE(t.gotoFrameAndStop(0));
    EXPECT_FALSE(t.gotoFrameAndStop(7));
    EXPECT_EQ(t.currentFrame(), 5);
}

TEST_F(TimelineTest, MovesOutsideTheClipChangeNothing) {
    t.start();
    log.clear();
    struct Case {
        const char* sequence;
        int frame;
    };
    // "b" has three frames, so 0 and 4 are just outside it. Frame 0 of "b" would work out as 4 + 0
    // - 1 = 3, a real frame of the clip but one of "a", so the range checked is the sequence's.
    for (const Case c : {Case{"b", 0}, Case{"b", 4}, Case{"c", 1}, Case{"a", -1}}) {
        EXPECT_FALSE(t.playFrom(c.sequence, c.frame)) << c.sequence << " " << c.frame;
        EXPECT_EQ(t.currentFrame(), 1);
    }
    EXPECT_FALSE(t.gotoLabelAndStop("nowhere"));
    // A refused move does not stop the clip either, even one that would have stopped it on
    // success.
    EXPECT_TRUE(t.playing());
    EXPECT_TRUE(log.empty());
    t.stop();
    t.stop();
    EXPECT_FALSE(t.playing());
    EXPECT_EQ(t.currentFrame(), 1);
}

} // namespace
