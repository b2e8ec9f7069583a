// The headless driver's sounds: recorded from the start with the tick and
// frame each came on, the pen's scratching summed, still recorded after the
// driver moves.

#include "platform/headless/SoundRecorder.h"

#include "app/AppRoot.h"
#include "platform/headless/HeadlessDriver.h"
#include "support/DriverSupport.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace platform::headless {
namespace {

using shell::Sound;

TEST(SoundRecorder, TheDriverRecordsEachSoundWithItsTickAndFrame) {
    HeadlessDriver driver = testsupport::driver();
    shell::SoundCues& cues = driver.root().sounds();
    cues.play(Sound::Tap);
    driver.tick(3);
    const int frame = driver.currentFrame();
    cues.play(Sound::Pop);
    cues.play(Sound::Pop);
    // The intro's jingle starts on the first tick, on frame 1.
    const std::vector<SoundEvent> expected = {
        {Sound::Tap, 0, 1}, {Sound::Jingle, 1, 1}, {Sound::Pop, 3, frame}, {Sound::Pop, 3, frame}};
    EXPECT_EQ(driver.sounds(), expected);

    // A moved driver records into the same list.
    HeadlessDriver moved = std::move(driver);
    moved.root().sounds().play(Sound::Whoosh);
    ASSERT_EQ(moved.sounds().size(), 5u);
    EXPECT_EQ(moved.sounds().back().sound, Sound::Whoosh);

    moved.soundRecorder().clear();
    EXPECT_TRUE(moved.sounds().empty());
}

TEST(SoundRecorder, SumsThePensMovesAndCountsTheStrokesEnded) {
    SoundRecorder recorder(nullptr);
    recorder.strokeEnded(); // no stroke yet
    EXPECT_EQ(recorder.strokesEnded(), 0);
    recorder.strokeMoved(2.5);
    recorder.strokeMoved(1.5);
    EXPECT_TRUE(recorder.scratching());
    recorder.strokeEnded();
    EXPECT_FALSE(recorder.scratching());
    EXPECT_DOUBLE_EQ(recorder.strokeDistance(), 4.0);
    EXPECT_EQ(recorder.strokesEnded(), 1);
    EXPECT_TRUE(recorder.sounds().empty()) << "moves are not sounds started";
}

} // namespace
} // namespace platform::headless
