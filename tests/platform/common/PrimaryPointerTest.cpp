#include "platform/common/PrimaryPointer.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

const PointerSource kMouse = PointerSource::mouse();
const PointerSource kFirst = PointerSource::finger(7);
const PointerSource kSecond = PointerSource::finger(8);

TEST(PrimaryPointer, ASecondFingerIsIgnoredWhileTheFirstIsDown) {
    PrimaryPointer p;
    EXPECT_TRUE(p.press(kFirst));
    EXPECT_FALSE(p.press(kSecond));
    EXPECT_FALSE(p.move(kSecond));
    EXPECT_FALSE(p.release(kSecond));
    EXPECT_TRUE(p.isDown()) << "the second finger's release must not end the first's press";
    EXPECT_TRUE(p.move(kFirst));
    EXPECT_TRUE(p.release(kFirst));
    EXPECT_FALSE(p.isDown());
    // The second finger, still touching, gets nothing until it presses anew.
    EXPECT_FALSE(p.move(kSecond));
    EXPECT_TRUE(p.press(kSecond));
}

TEST(PrimaryPointer, MouseAndFingerShareTheOnePointer) {
    PrimaryPointer p;
    EXPECT_TRUE(p.press(kMouse));
    EXPECT_FALSE(p.press(kFirst));
    EXPECT_FALSE(p.release(kFirst));
    EXPECT_TRUE(p.release(kMouse));
    EXPECT_TRUE(p.press(kFirst));
    EXPECT_FALSE(p.move(kMouse)) << "a hovering mouse must not move a finger's stroke";
    EXPECT_FALSE(p.release(kMouse));
}

TEST(PrimaryPointer, TheMouseHoversWhileNothingIsDown) {
    PrimaryPointer p;
    EXPECT_TRUE(p.move(kMouse));
    EXPECT_FALSE(p.move(kFirst)) << "a finger that never pressed is not the pointer";
    EXPECT_FALSE(p.release(kMouse)) << "a release without a press is dropped";
}

} // namespace
} // namespace platform
