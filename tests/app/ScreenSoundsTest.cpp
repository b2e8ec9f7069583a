// What the shell's screens ask the platform to play: the jingle as the
// intro starts, a tap for every button and thumbnail that moves, a page
// turn for the next and previous pages, and nothing for a tap that does
// nothing.

#include "app/App.h"
#include "app/AppDrivers.h"
#include "support/DriverSupport.h"
#include "support/RecordingSounds.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Sounds = std::vector<std::string>;

TEST(ScreenSounds, TheIntroStartsWithTheJingleOnce) {
    platform::headless::HeadlessDriver d = testsupport::driver();
    testsupport::RecordingSounds sounds;
    d.app().setSoundCues(&sounds);
    EXPECT_EQ(sounds.take(), Sounds{}) << "nothing before the intro moves";
    d.tick();
    EXPECT_EQ(sounds.take(), Sounds{"Jingle"});
    testsupport::must(d.settle());
    EXPECT_EQ(sounds.take(), Sounds{});
    // Home again skips the intro, and its jingle.
    testing_app::tapAndSettle(d, "color_btn");
    testing_app::tapAndSettle(d, "home_btn");
    EXPECT_EQ(sounds.take(), (Sounds{"Tap", "Tap"}));
}

TEST(ScreenSounds, EveryMoveOfTheMenusIsHeard) {
    platform::headless::HeadlessDriver d = testsupport::driver();
    testsupport::must(d.settle());
    testsupport::RecordingSounds sounds;
    d.app().setSoundCues(&sounds);
    struct Step {
        const char* tap;
        Sounds heard;
        const char* lands; // the label shown after it
    };
    const Step steps[] = {
        {"color_btn", {"Tap"}, "pg1"},     {"next_btn", {"PageTurn"}, "pg2"},
        {"perv_btn", {"PageTurn"}, "pg1"}, {"dog_btn", {"Tap"}, "dog"},
        {"home2_btn", {"Tap"}, "pg1"},     {"home_btn", {"Tap"}, ""},
        {"draw_btn", {"Tap"}, "draw"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tap);
        testing_app::tapAndSettle(d, s.tap);
        EXPECT_EQ(d.currentLabel(), s.lands);
        EXPECT_EQ(sounds.take(), s.heard);
    }
    // A tap on the home menu's sky binds nothing and is not heard.
    testsupport::must(d.tap("home_mc"));
    testsupport::must(d.settle());
    sounds.take();
    d.tapAt({320, 460});
    EXPECT_EQ(sounds.take(), Sounds{});
}

} // namespace
