// The screens of the shell end to end through the headless driver: launch,
// the intro, the home menu, the menu pages and every move between them.

#include "app/AppDrivers.h"
#include "app/AppRoot.h"
#include "coloring/PictureCatalogue.h"
#include "engine/display/Shape.h"
#include "support/DriverSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::headless::HeadlessDriver;
using testing_app::ArtworkSource;

// Gives each test its own app on the artwork named by the parameter. The intro is at frame 1 when
// a test body starts, so tests that need the home menu settle first. GetParam() works in this
// initialiser because GoogleTest sets the parameter before it constructs the fixture.
class Navigation : public testing::TestWithParam<ArtworkSource> {
  protected:
    HeadlessDriver d = testing_app::makeDriver(GetParam());
};

INSTANTIATE_TEST_SUITE_P(Artwork, Navigation,
                         testing::Values(ArtworkSource::Fixture, ArtworkSource::Embedded),
                         [](const auto& p) { return testing_app::sourceName(p.param); });

// Each frame is checked before the tick that leaves it, so the loop makes 37 ticks from frame 1
// and the last one lands on 38. The 200 ticks after that would expose a playback that starts
// again.
TEST_P(Navigation, LaunchPlaysTheIntroOneFramePerTickThenRestsOnTheHomeMenu) {
    for (int frame = 1; frame <= 37; ++frame) {
        ASSERT_EQ(d.currentFrame(), frame);
        ASSERT_TRUE(d.playing()) << "frame " << frame;
        EXPECT_EQ(d.currentSequence(), "home");
        d.tick();
    }
    EXPECT_EQ(d.currentFrame(), 38);
    EXPECT_FALSE(d.playing());
    EXPECT_EQ(d.currentLabel(), "");
    d.tick(200);
    EXPECT_EQ(d.currentFrame(), 38);
    EXPECT_FALSE(d.playing());
}

TEST_P(Navigation, TapsDuringTheIntroChangeNothing) {
    // Where the home menu's buttons will be, and the middle of the stage.
    HeadlessDriver probe = testing_app::makeDriver(GetParam());
    testsupport::must(probe.settle());
    const auto color = probe.tapPoint("color_btn"), draw = probe.tapPoint("draw_btn");
    ASSERT_TRUE(color && draw);
    const std::vector<engine::Point> points = {*color, *draw, {320, 240}};
    // Frame and playing state are read after the three taps and before the tick, so a tap that
    // moved or stopped the intro is caught on the frame where it happened.
    for (int frame = 1; frame <= 37; ++frame) {
        for (const engine::Point p : points)
            d.tapAt(p);
        ASSERT_EQ(d.currentFrame(), frame);
        ASSERT_TRUE(d.playing());
        d.tick();
    }
    EXPECT_EQ(d.currentFrame(), 38);
}

// Hooks are keyed by zero-based index, one less than the frame number: 37 is the home menu on
// frame 38, 42 to 48 the pages, 58 to 99 the pictures, 108 and 109 the boards. That makes 1 + 7 +
// 42 + 2 = 52. An equal count together with a hook at each expected index leaves no room for one
// elsewhere, such as on a lead-in frame.
TEST_P(Navigation, HookTableHasAnEntryForEachScreenOnly) {
    const engine::Timeline& t = d.root().timeline();
    std::vector<int> expected = {37};
    for (int i = 42; i <= 48; ++i)
        expected.push_back(i);
    for (int i = 58; i <= 99; ++i)
        expected.push_back(i);
    expected.push_back(108);
    expected.push_back(109);
    ASSERT_EQ(expected.size(), 52u);
    EXPECT_EQ(t.entryHookCount(), 52);
    for (int index : expected)
        EXPECT_TRUE(t.hasEntryHook(index)) << "index " << index;
}

// A path of taps from the home menu and the screen it must end on. The label is empty for the home
// menu, whose frame has none.
struct Move {
    std::string name;
    std::vector<std::string> taps; // each followed by settling
    int frame;
    std::string label;
    std::string sequence;
};

void PrintTo(const Move& m, std::ostream* os) {
    *os << m.name;
}

// Page p is on frame 42 + p, so the next page is on 43 + p and the previous one on 41 + p: from
// page 3 on frame 45 they are 46 and 44.
std::vector<Move> moveTable() {
    std::vector<Move> moves = {
        {"ColorOpensPage1", {"color_btn"}, 43, "pg1", "coloring"},
        {"DrawOpensBoardDraw", {"draw_btn"}, 109, "draw", "drawing"},
    };
    // Holds the taps that lead from the home menu to page p and grows by one next_btn at the end
    // of each pass. The cases copy it before adding their own taps, so the path stays right for
    // the next page.
    std::vector<std::string> toPage = {"color_btn"};
    for (int p = 1; p <= 7; ++p) {
        const std::string page = "pg" + std::to_string(p);
        if (p < 7) {
            auto taps = toPage;
            taps.push_back("next_btn");
            moves.push_back(
                {"NextFrom" + page, taps, 43 + p, "pg" + std::to_string(p + 1), "coloring"});
            taps.push_back("perv_btn");
            moves.push_back({"NextThenPrevFrom" + page, taps, 42 + p, page, "coloring"});
        }
        if (p > 1) {
            auto taps = toPage;
            taps.push_back("perv_btn");
            moves.push_back(
                {"PrevFrom" + page, taps, 41 + p, "pg" + std::to_string(p - 1), "coloring"});
        }
        auto home = toPage;
        home.push_back("home_btn");
        moves.push_back({"HomeFrom" + page, home, 38, "", "home"});
        home.push_back("color_btn");
        moves.push_back({"HomeFrom" + page + "ThenColorOpensPage1", home, 43, "pg1", "coloring"});
        toPage.push_back("next_btn");
    }
    std::vector<std::string> back = toPage; // ends on pg7 after six next clicks
    // The loop adds a next_btn on page 7 as well, making seven, but page 7 has no such control.
    // Dropping the last leaves the six that end there.
    back.pop_back();
    for (int i = 0; i < 6; ++i)
        back.push_back("perv_btn");
    moves.push_back({"SixNextThenSixPrevReturnToPage1", back, 43, "pg1", "coloring"});

    for (const coloring::PictureEntry& e : coloring::pictureCatalogue()) {
        std::vector<std::string> taps = {"color_btn"};
        // Six thumbnails to a page, rounded up: picture 6 gives 11 / 6 = 1, picture 7 gives 12 / 6
        // = 2 and picture 42 gives 47 / 6 = 7.
        const int page = (e.number + 5) / 6;
        for (int p = 1; p < page; ++p)
            taps.emplace_back("next_btn");
        taps.push_back(e.thumbnail);
        moves.push_back(
            {"Thumbnail_" + e.thumbnail, taps, e.frame, std::string(e.label), "coloring"});
    }
    return moves;
}

class MoveTable : public testing::TestWithParam<std::tuple<ArtworkSource, Move>> {};

TEST_P(MoveTable, EndsStoppedOnItsScreen) {
    const auto& [source, move] = GetParam();
    HeadlessDriver d = testing_app::makeDriver(source);
    // Plays out the intro on this case's own driver, since the taps begin on the home menu.
    testsupport::must(d.settle());
    for (const std::string& name : move.taps)
        testing_app::tapAndSettle(d, name);
    EXPECT_EQ(d.currentFrame(), move.frame);
    EXPECT_EQ(d.currentLabel(), move.label);
    EXPECT_EQ(d.currentSequence(), move.sequence);
    EXPECT_FALSE(d.playing());
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveTable,
                         testing::Combine(testing::Values(ArtworkSource::Fixture,
                                                          ArtworkSource::Embedded),
                                          testing::ValuesIn(moveTable())),
                         [](const auto& p) {
                             // The source comes first because each move runs on both artworks and
                             // GoogleTest needs unique names, as in Fixture_ColorOpensPage1.
                             return testing_app::sourceName(std::get<0>(p.param)) + "_" +
                                    std::get<1>(p.param).name;
                         });

TEST_P(Navigation, FirstAndLastPagesLackTheirMissingDirection) {
    testing_app::openMenuPage(d, 1);
    EXPECT_EQ(d.named("perv_btn"), nullptr);
    EXPECT_NE(d.named("next_btn"), nullptr);
    for (int p = 2; p <= 7; ++p)
        testing_app::tapAndSettle(d, "next_btn");
    ASSERT_EQ(d.currentLabel(), "pg7");
    EXPECT_EQ(d.named("next_btn"), nullptr);
    EXPECT_NE(d.named("perv_btn"), nullptr);
}

TEST_P(Navigation, ReturnHomeShowsTheMenuAtOnceWithoutTheIntro) {
    testing_app::openMenuPage(d, 5);
    testsupport::must(d.tap("home_btn"));
    // No tick: the move itself ends on the home menu.
    EXPECT_EQ(d.currentFrame(), 38);
    EXPECT_FALSE(d.playing());
}

// Each return enters frame 38 again with fresh buttons that must be bound anew, so the menu is
// used over five rounds and then through its other button.
TEST_P(Navigation, HomeMenuButtonsWorkAfterManyReturnsHome) {
    testsupport::must(d.settle());
    for (int round = 0; round < 5; ++round) {
        testing_app::tapAndSettle(d, "color_btn");
        ASSERT_EQ(d.currentLabel(), "pg1") << "round " << round;
        testing_app::tapAndSettle(d, "next_btn");
        testing_app::tapAndSettle(d, "home_btn");
        ASSERT_EQ(d.currentFrame(), 38) << "round " << round;
    }
    testing_app::tapAndSettle(d, "draw_btn");
    EXPECT_EQ(d.currentLabel(), "draw");
}

// The tap on reset_mc moves from draw on frame 109 to draw2 on 110. Leaving from there shows that
// the menu's button opens 109 again and does not resume the board last shown.
TEST_P(Navigation, DrawingOpensOnDrawAlsoAfterLeavingFromDraw2) {
    testsupport::must(d.settle());
    testing_app::tapAndSettle(d, "draw_btn");
    testsupport::must(d.tap("reset_mc"));
    ASSERT_EQ(d.currentFrame(), 110);
    EXPECT_FALSE(d.playing());
    testsupport::must(d.tap("home_mc"));
    ASSERT_EQ(d.currentFrame(), 38);
    EXPECT_FALSE(d.playing());
    testing_app::tapAndSettle(d, "draw_btn");
    EXPECT_EQ(d.currentFrame(), 109);
    EXPECT_EQ(d.currentLabel(), "draw");
}

// Artwork may begin coloring anywhere from frame 39 to 43, so the first frame is read, not
// assumed. The settle returns the ticks it took: 4 from frame 39, or 0 if the sequence begins on
// 43.
TEST_P(Navigation, ColorPlaysThroughTheLeadInOfColoring) {
    testsupport::must(d.settle());
    testsupport::must(d.tap("color_btn"));
    const int first = d.currentFrame();
    EXPECT_GE(first, 39);
    EXPECT_LE(first, 43);
    EXPECT_EQ(d.currentSequence(), "coloring");
    EXPECT_EQ(testsupport::must(d.settle()), 43 - first);
    EXPECT_EQ(d.currentFrame(), 43);
}

TEST_P(Navigation, EnteringAFrameAgainGivesFreshUntintedObjects) {
    testing_app::openMenuPage(d, 2);
    engine::DisplayObject* next = d.named("next_btn");
    ASSERT_NE(next, nullptr);
    next->setColorTransform(engine::ColorTransform::fill(0xFF0000));
    testing_app::tapAndSettle(d, "next_btn");
    testing_app::tapAndSettle(d, "perv_btn");
    ASSERT_EQ(d.currentLabel(), "pg2");
    // Looked up again because `next` pointed at the object of the earlier visit and must not be
    // used after the frame has changed.
    ASSERT_NE(d.named("next_btn"), nullptr);
    EXPECT_TRUE(d.named("next_btn")->colorTransform().isIdentity());
}

TEST_P(Navigation, ObjectsAddedOnTopSurviveFrameChanges) {
    testsupport::must(d.settle());
    auto layer = std::make_unique<engine::Shape>();
    // The shape lies above the screen's buttons, so it is kept out of pointer handling and cannot
    // take the taps that follow.
    layer->setReceivesPointer(false);
    engine::DisplayObject& added = d.root().addOnTop(std::move(layer));
    testing_app::tapAndSettle(d, "color_btn");
    testing_app::tapAndSettle(d, "next_btn");
    ASSERT_EQ(d.currentLabel(), "pg2");
    app::AppRoot& root = d.root();
    // The frame's own objects have been replaced twice by now; the added one must still be there,
    // once, as the last child and so on top.
    ASSERT_EQ(root.numChildren(), root.frameObjectCount() + 1);
    EXPECT_EQ(&root.childAt(root.numChildren() - 1), &added);
    EXPECT_NE(root.removeAdded(added), nullptr);
    EXPECT_EQ(root.numChildren(), root.frameObjectCount());
}

// A lead-in binds nothing: taps where the next screen's controls will be,
// and in the middle of the stage, neither move nor change anything.
struct LeadIn {
    const char* button;              // the home-menu button that plays it
    int lastFrame;                   // the lead-in's last global frame
    int stopFrame;                   // where the play run stops
    std::vector<std::string> probes; // controls of the stop screen
};

TEST_P(Navigation, TapsDuringTheLeadInsChangeNothing) {
    const LeadIn leadIns[] = {
        {"color_btn", 42, 43, {"next_btn", "home_btn", "apple_btn", "elephant_btn"}},
        {"draw_btn", 108, 109, {"reset_mc", "home_mc", "red_btn", "size4_btn"}},
    };
    // Each pass ends back on the home menu, where the next one needs to start. The settle before
    // the tap plays the intro in the first pass.
    for (const LeadIn& leadIn : leadIns) {
        SCOPED_TRACE(leadIn.button);
        // Where the stop screen's controls are, found on a second driver.
        HeadlessDriver probe = testing_app::makeDriver(GetParam());
        testsupport::must(probe.settle());
        testing_app::tapAndSettle(probe, leadIn.button);
        std::vector<engine::Point> points = {{320, 240}};
        for (const std::string& name : leadIn.probes) {
            const auto p = probe.tapPoint(name);
            ASSERT_TRUE(p) << name;
            points.push_back(*p);
        }

        testsupport::must(d.settle());
        testsupport::must(d.tap(leadIn.button));
        int leadInFrames = 0;
        while (d.currentFrame() <= leadIn.lastFrame) {
            const int frame = d.currentFrame();
            for (const engine::Point p : points)
                d.tapAt(p);
            ASSERT_EQ(d.currentFrame(), frame);
            ASSERT_TRUE(d.playing()) << "frame " << frame;
            EXPECT_EQ(d.root().numChildren(), d.root().frameObjectCount()) << "frame " << frame;
            ++leadInFrames;
            d.tick();
        }
        // If the tap landed on the stop frame at once, the loop above would not run and its checks
        // would pass unproved.
        EXPECT_GT(leadInFrames, 0) << "the artwork has no lead-in to tap during";
        EXPECT_EQ(d.currentFrame(), leadIn.stopFrame);
        EXPECT_FALSE(d.playing());
        // `button` is a C string, so one side is made a std::string to compare text and not
        // addresses.
        testing_app::tapAndSettle(d, leadIn.button == std::string("color_btn") ? "home_btn"
                                                                               : "home_mc");
    }
}

// Pages 2 to 7 and the pictures are reached only by showScreen, which has
// stopped already; their hooks must leave a running playback alone.
TEST_P(Navigation, HooksOfLaterPagesAndPicturesLeavePlaybackRunning) {
    testing_app::openMenuPage(d, 1);
    app::AppRoot& root = d.root();
    const engine::SequenceDef* coloring = root.timeline().findSequence("coloring");
    ASSERT_NE(coloring, nullptr);
    // Frame 43 is left out because its hook does stop playback: the run from the home menu ends
    // there.
    std::vector<int> frames = {44, 45, 46, 47, 48, 49};
    for (int frame = 59; frame <= 100; ++frame)
        frames.push_back(frame);
    for (int frame : frames) {
        // The second argument counts from 1 within the sequence: if coloring begins on frame 39,
        // frame 44 is 44 - 39 + 1 = 6.
        root.playSequence("coloring", frame - coloring->firstFrame + 1);
        EXPECT_EQ(d.currentFrame(), frame);
        EXPECT_TRUE(d.playing()) << "the hook of frame " << frame << " stopped playback";
        root.stopPlayback();
    }
}

} // namespace
