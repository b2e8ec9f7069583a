// What the artwork check reports, on the fixture artwork with one thing
// broken at a time, and that start-up refuses such artwork.

#include "app/ArtworkRequirements.h"

#include "app/App.h"
#include "app/AppRoot.h"
#include "engine/artwork/ArtworkCodec.h"
#include "engine/artwork/EmbeddedArtwork.h"
#include "platform/headless/HeadlessDriver.h"
#include "support/DriverSupport.h"
#include "support/FixtureArtwork.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using testing::HasSubstr;

// The cases below start from this same fixture and expect exactly one error, so a complaint about
// the unbroken fixture would turn up in them as an extra one. When many breakage cases fail
// together, look here first.
TEST(ArtworkRequirements, CompleteFixturePasses) {
    EXPECT_EQ(app::checkArtwork(fixture::appArtwork()), std::vector<std::string>{});
}

TEST(ArtworkRequirements, EmbeddedArtworkPasses) {
    auto decoded = engine::decodeArtwork(engine::embeddedArtworkBytes());
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_EQ(app::checkArtwork(*decoded), engine::Errors{});
}

// One way to spoil the fixture. The name becomes part of a test's name, so it must be unique in
// the table and hold only letters, digits and underscores.
struct Breakage {
    std::string name;
    // Changes the test's own copy in place. It returns void because the ASSERT_ macros need that;
    // a failing one leaves just this function, and the test body still goes on to the check.
    std::function<void(engine::Artwork&)> breakIt;
    std::string expected; // the one error reported
};

void PrintTo(const Breakage& b, std::ostream* os) {
    *os << b.name;
}

// The capture by value matters: `name` may refer to a temporary that is gone when the table's
// entry runs, so the lambda keeps its own string. The assertion catches an entry that names a
// layer the fixture does not have.
std::function<void(engine::Artwork&)> withoutLayer(const std::string& name, int frame) {
    return [=](engine::Artwork& a) { ASSERT_TRUE(fixture::removeNamedLayer(a, name, frame)); };
}

std::function<void(engine::Artwork&)> withoutLabel(const std::string& label) {
    return [=](engine::Artwork& a) { ASSERT_TRUE(fixture::removeLabel(a, label)); };
}

// Page n is on frame 42 + n, so pg3 is on 45, and picture n on 58 + n, so pg42 is on 100. A
// sequence's length counts both ends: drawing with a length of 9 ends at 109, so it begins at 101
// and needs 10 frames to hold 110. Messages are compared whole, so new wording in the check must
// be copied here.
const Breakage kBreakages[] = {
    {"MissingPageLabel", withoutLabel("pg3"),
     "assets/manifest.xml: frame 45 (\"pg3\"): missing label \"pg3\""},
    {"MissingPictureLabel", withoutLabel("pg42"),
     "assets/manifest.xml: frame 100 (\"pg42\"): missing label \"pg42\""},
    {"MissingBoardLabel", withoutLabel("draw2"),
     "assets/manifest.xml: frame 110 (\"draw2\"): missing label \"draw2\""},
    {"LabelOnWrongFrame",
     [](engine::Artwork& a) {
         // The label stays in the clip but moves from frame 60 to 58, so the check has to tell a
         // misplaced label from an absent one.
         for (auto& l : a.clips[0].labels)
             if (l.label == "cat")
                 l.frame = 58;
     },
     "assets/manifest.xml: frame 60 (\"cat\"): label \"cat\" is on frame 58 instead"},
    {"MissingHomeMenuButton", withoutLayer("draw_btn", 38),
     "assets/manifest.xml: frame 38: missing instance name \"draw_btn\""},
    {"MissingNextButton", withoutLayer("next_btn", 43),
     "assets/manifest.xml: frame 43 (\"pg1\"): missing instance name \"next_btn\""},
    {"MissingPrevButton", withoutLayer("perv_btn", 49),
     "assets/manifest.xml: frame 49 (\"pg7\"): missing instance name \"perv_btn\""},
    {"MissingThumbnail", withoutLayer("pg13_btn", 45),
     "assets/manifest.xml: frame 45 (\"pg3\"): missing instance name \"pg13_btn\""},
    {"MissingIrregularArea", withoutLayer("F77_mc", 76),
     "assets/manifest.xml: frame 76 (\"pg18\"): missing instance name \"F77_mc\""},
    {"MissingSwatch", withoutLayer("c17", 59),
     "assets/manifest.xml: frame 59 (\"apple\"): missing instance name \"c17\""},
    {"MissingBackControl", withoutLayer("home2_btn", 100),
     "assets/manifest.xml: frame 100 (\"pg42\"): missing instance name \"home2_btn\""},
    {"MissingArea", withoutLayer("cat13_mc", 60),
     "assets/manifest.xml: frame 60 (\"cat\"): missing instance name \"cat13_mc\""},
    {"MissingBoardColourButton", withoutLayer("green1_btn", 110),
     "assets/manifest.xml: frame 110 (\"draw2\"): missing instance name \"green1_btn\""},
    {"MissingBoardWidthButton", withoutLayer("size4_btn", 109),
     "assets/manifest.xml: frame 109 (\"draw\"): missing instance name \"size4_btn\""},
    {"MissingBoardClearControl", withoutLayer("reset_mc", 109),
     "assets/manifest.xml: frame 109 (\"draw\"): missing instance name \"reset_mc\""},
    {"MissingBoardHomeControl", withoutLayer("home_mc", 110),
     "assets/manifest.xml: frame 110 (\"draw2\"): missing instance name \"home_mc\""},
    {"MissingHomeButtonOfAPage", withoutLayer("home_btn", 47),
     "assets/manifest.xml: frame 47 (\"pg5\"): missing instance name \"home_btn\""},
    {"NameInsideANamedObjectIsNotReachable",
     [](engine::Artwork& a) {
         // The home button's box moves inside a named layer's document.
         engine::ArtDocument doc;
         doc.id = "wrapped.svg";
         doc.viewBox = {0, 0, 30, 30};
         engine::ArtNode inner;
         inner.name = "home_btn";
         // Copied out before `a.documents` grows below, since push_back may move the vector's
         // elements.
         inner.children.push_back(a.documents[1].root.children[0]);
         doc.root.children.push_back(inner);
         a.documents.push_back(doc);
         // With the frame's own layer gone, the name remains on frame 44 inside wrapper_mc, which
         // is itself named. The check must still call it missing.
         ASSERT_TRUE(fixture::removeNamedLayer(a, "home_btn", 44));
         engine::Layer wrapper;
         wrapper.name = "wrapper_mc";
         wrapper.firstFrame = wrapper.lastFrame = 44;
         wrapper.items.push_back({"wrapped.svg", 0, 0, 1});
         wrapper.keys.push_back({44, 300, 300});
         a.clips[0].layers.push_back(wrapper);
     },
     "assets/manifest.xml: frame 44 (\"pg2\"): missing instance name \"home_btn\""},
    {"ColoringBeginsTooLate",
     [](engine::Artwork& a) { fixture::findSequence(a, "coloring")->firstFrame = 44; },
     "assets/manifest.xml: sequence \"coloring\" begins at frame 44, expected a frame from 39 to "
     "43"},
    {"DrawingEndsTooEarly",
     [](engine::Artwork& a) { fixture::findSequence(a, "drawing")->length = 9; },
     "assets/manifest.xml: sequence \"drawing\" ends at frame 109, expected it to hold frame 110"},
    {"MissingSequence",
     [](engine::Artwork& a) { fixture::findSequence(a, "home")->name = "intro"; },
     "assets/manifest.xml: sequence \"home\" is missing"},
    {"TooFewFrames", [](engine::Artwork& a) { a.clips[0].frameCount = 100; },
     "assets/manifest.xml: root clip \"root\" has 100 frames, expected at least 110"},
    {"NoRootClip", [](engine::Artwork& a) { a.clips.clear(); },
     "assets/manifest.xml: no root clip"},
};

class ArtworkBreakage : public testing::TestWithParam<Breakage> {};

// Comparing the whole list, not searching it, shows that one fault brings no follow-on errors:
// taking away the label pg3, for example, must not also report the names on frame 45.
TEST_P(ArtworkBreakage, IsReportedAlone) {
    engine::Artwork art = fixture::appArtwork();
    GetParam().breakIt(art);
    EXPECT_EQ(app::checkArtwork(art), std::vector<std::string>{GetParam().expected});
}

INSTANTIATE_TEST_SUITE_P(Cases, ArtworkBreakage, testing::ValuesIn(kBreakages),
                         [](const auto& p) { return p.param.name; });

// The faults lie on frames 45, 38 and 100, so the check must go on past the first and collect the
// rest. Just the count is compared, as the wording is covered by the table.
TEST(ArtworkRequirements, EveryProblemIsReported) {
    engine::Artwork art = fixture::appArtwork();
    ASSERT_TRUE(fixture::removeLabel(art, "pg3"));
    ASSERT_TRUE(fixture::removeNamedLayer(art, "color_btn", 38));
    ASSERT_TRUE(fixture::removeNamedLayer(art, "DD8_mc", 100));
    EXPECT_EQ(app::checkArtwork(art).size(), 3u);
}

// The check runs the screens' entry hooks on a root of its own, in check
// mode: neither a hook's stop nor a handler's move goes anywhere.
TEST(ArtworkRequirements, CheckModeMakesNoMove) {
    const engine::Artwork art = fixture::appArtwork();
    app::AppRoot root(art, app::HostMode::Check);
    root.enterToCheck(43);
    EXPECT_EQ(root.currentFrame(), 43);
    engine::DisplayObject* next = root.find("next_btn");
    ASSERT_NE(next, nullptr);
    engine::PointerEvent click;
    // Calls the button's handlers directly. In a running app they lead from frame 43 to 44; here
    // the frame must stay.
    next->runHandlers(click);
    root.playSequence("home", 38);
    EXPECT_EQ(root.currentFrame(), 43);
    EXPECT_TRUE(root.missingNames().empty());
    // A failed lookup returns null and records the frame, its label and the name. The list has to
    // be tested for emptiness before this line, to show that the successful lookup of next_btn
    // added nothing.
    EXPECT_EQ(root.find("nowhere_btn"), nullptr);
    EXPECT_EQ(root.missingNames(), (std::vector<app::MissingName>{{43, "pg1", "nowhere_btn"}}));

    // Start-up checks first, then starts the intro as ever.
    platform::headless::HeadlessDriver d = testsupport::driver(art);
    EXPECT_EQ(d.currentFrame(), 1);
    EXPECT_TRUE(d.playing());
}

// App::create takes encoded bytes and hands back the list of problems, so the list is compared
// whole. The driver takes the artwork itself and returns a single error, so its message is only
// searched for the missing name.
TEST(ArtworkRequirements, StartUpRefusesBrokenArtworkWithItsProblems) {
    engine::Artwork art = fixture::appArtwork();
    ASSERT_TRUE(fixture::removeNamedLayer(art, "color_btn", 38));
    const auto created = app::App::create(engine::encodeArtwork(art));
    ASSERT_FALSE(created.ok());
    EXPECT_EQ(created.error(),
              engine::Errors{"assets/manifest.xml: frame 38: missing instance name \"color_btn\""});

    const auto driver = platform::headless::HeadlessDriver::fromArtwork(art);
    ASSERT_FALSE(driver) << "the driver ran broken artwork";
    EXPECT_THAT(driver.error().message, HasSubstr("missing instance name \"color_btn\""));
}

TEST(ArtworkRequirements, StartUpRefusesUndecodableBytes) {
    const std::vector<std::uint8_t> junk = {1, 2, 3, 4, 5};
    // Decoding is needed at either level of checking, so these bytes must be refused with one
    // error even when the screens are not checked.
    for (const app::App::Check check : {app::App::Check::Screens, app::App::Check::DecodeOnly}) {
        const auto created = app::App::create(junk, check);
        ASSERT_FALSE(created.ok());
        EXPECT_EQ(created.error().size(), 1u);
    }
}

// Artwork the build checked starts without its screens entered again: the
// same artwork as above, whose fault only a screen's check finds, starts.
TEST(ArtworkRequirements, DecodeOnlyStartsWithoutEnteringTheScreens) {
    engine::Artwork art = fixture::appArtwork();
    // If the removal failed unnoticed, the artwork would be complete and start under either check,
    // and the test would prove nothing.
    ASSERT_TRUE(fixture::removeNamedLayer(art, "color_btn", 38));
    const auto created = app::App::create(engine::encodeArtwork(art), app::App::Check::DecodeOnly);
    ASSERT_TRUE(created.ok());
    EXPECT_EQ(created.value()->displayRoot().timeline().currentFrame(), 1);
}

} // namespace
