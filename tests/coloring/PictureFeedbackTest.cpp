// What a picture screen shows and plays beside its fills, on the real
// artwork through the headless driver: the ring round the swatch of the
// current colour, the pressed shade, the sparkle and the reward, and the
// sounds. None of it may change a sample, a hit or a fill.

#include "coloring/PictureFeedback.h"

#include "coloring/ColoringDrivers.h"
#include "coloring/ColoringFixture.h"
#include "coloring/PictureScreenNames.h"
#include "effects/ChoiceMarks.h"
#include "effects/Confetti.h"
#include "effects/Sparkle.h"
#include "support/RecordingSounds.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::ColorTransform;
using engine::Point;
using engine::Rect;
using platform::headless::HeadlessDriver;
using Sounds = std::vector<std::string>;

class PictureFeedback : public testing::Test {
  protected:
    void SetUp() override {
        coloring_test::openPicture(d, "cat");
        d.app().setSoundCues(&sounds);
    }

    // The layer the picture added above its artwork; null when none is.
    const coloring::PictureFeedback* layer() const {
        const app::AppRoot& root = d.root();
        const coloring::PictureFeedback* found = nullptr;
        for (std::size_t i = root.frameObjectCount(); i < root.numChildren(); ++i)
            if (auto* f = dynamic_cast<const coloring::PictureFeedback*>(&root.childAt(i)))
                found = f;
        return found;
    }
    Rect stageBounds(std::string_view name) const {
        const engine::DisplayObject* obj = d.named(name);
        return obj->localToStage().mapRect(obj->localBounds());
    }
    // On the ring round swatch n, at its left, where its white core lies.
    engine::Color ringPixel(const engine::ImageBuffer& img, int n) const {
        const Rect b = stageBounds(coloring::swatchName(n));
        return img.pixel(static_cast<int>(std::floor(b.x - effects::kRingWidth / 2)),
                         static_cast<int>(b.y + b.h / 2));
    }
    static bool white(engine::Color c) { return c.r > 235 && c.g > 235 && c.b > 235; }
    // Which swatches show the white ring in the stage as rendered now.
    std::vector<int> ringed() const {
        const engine::ImageBuffer img = d.renderStage();
        std::vector<int> out;
        for (int n = 1; n <= coloring::kSwatchCount; ++n)
            if (white(ringPixel(img, n)))
                out.push_back(n);
        return out;
    }
    void fill(std::string_view area) {
        const auto p = coloring_test::fillablePoint(d, area);
        ASSERT_TRUE(p) << area;
        d.tapAt(*p);
    }

    HeadlessDriver d = testsupport::driver();
    testsupport::RecordingSounds sounds;
};

TEST_F(PictureFeedback, TheRingFollowsTheCurrentColorAndComesBackWithIt) {
    ASSERT_NE(layer(), nullptr);
    // Unset reads black: the swatch that samples 0.
    const auto& colors = layer()->swatchColors();
    ASSERT_EQ(colors.size(), 17u);
    ASSERT_EQ(colors[16], engine::Rgb24{0}) << "c17 is the black swatch";
    EXPECT_EQ(layer()->chosen(), 16u);
    EXPECT_EQ(ringed(), std::vector<int>{17});

    testsupport::must(d.tap("c3"));
    EXPECT_EQ(sounds.take(), Sounds{"Pick"});
    EXPECT_EQ(layer()->chosen(), 2u);
    EXPECT_EQ(ringed(), std::vector<int>{3});

    // Black picked, the colour is "0": the ring goes to the black swatch.
    testsupport::must(d.tap("c17"));
    ASSERT_EQ(d.root().pictureState(2).currentColor, "0");
    EXPECT_EQ(ringed(), std::vector<int>{17});

    testsupport::must(d.tap("c3"));
    coloring_test::tapAndSettle(d, "home2_btn");
    EXPECT_EQ(d.root().numChildren(), d.root().frameObjectCount()) << "the layer left first";
    coloring_test::tapAndSettle(d, "cat_btn");
    EXPECT_EQ(ringed(), std::vector<int>{3}) << "the kept colour";
}

TEST_F(PictureFeedback, MarksChangeNoSampleNoSizeAndNoHit) {
    // Every swatch sampled on a grid, with the ring and the pressed shade
    // shown, then again with the layer taken off the root.
    const auto sampleAll = [this] {
        std::vector<std::string> out;
        for (int n = 1; n <= coloring::kSwatchCount; ++n) {
            const engine::DisplayObject* s = d.named(coloring::swatchName(n));
            const engine::Affine& t = s->transform();
            out.push_back(std::to_string(s->width()) + "x" + std::to_string(s->height()) + " " +
                          std::to_string(t.a) + " " + std::to_string(t.d) + " " +
                          std::to_string(t.tx) + " " + std::to_string(t.ty));
            const Rect b = stageBounds(coloring::swatchName(n));
            for (int gy = -1; gy <= 9; ++gy)
                for (int gx = -1; gx <= 9; ++gx) {
                    const Point p{b.x + b.w * gx / 8, b.y + b.h * gy / 8};
                    out.push_back(coloring::GetColor(*s, p).value_or("none"));
                    const engine::DisplayObject* hit = engine::hitTest(d.root(), p);
                    out.push_back(hit ? hit->name() : "nothing");
                }
        }
        return out;
    };
    testsupport::must(d.tap("c8"));
    const Rect c4 = stageBounds("c4");
    d.press({c4.x + c4.w / 2, c4.y + c4.h / 2});
    const std::vector<std::string> marked = sampleAll();
    d.release({c4.x + c4.w / 2, c4.y + c4.h / 2});

    auto off = d.root().removeAdded(*layer());
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(sampleAll(), marked);
}

TEST_F(PictureFeedback, ASwatchHeldDownLooksPressedUntilLetGo) {
    const Rect b = stageBounds("c5");
    const Point centre{b.x + b.w / 2, b.y + b.h / 2};
    const auto at = [&] {
        return d.renderStage().pixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
    };
    const engine::Color up = at();
    d.press(centre);
    const engine::Color down = at();
    EXPECT_LT(down.g, up.g) << "darker while held";
    // Moved off the swatch the shade goes, and comes back over it.
    d.move({b.x - 30, centre.y});
    EXPECT_EQ(at(), up);
    d.move(centre);
    EXPECT_EQ(at(), down);
    d.release(centre);
    EXPECT_EQ(at(), up);
    EXPECT_TRUE(d.named("c5")->colorTransform().isIdentity());
    EXPECT_EQ(d.root().pictureState(2).currentColor, "cf31") << "the tap still picked";
}

TEST_F(PictureFeedback, AFillPopsAndSparklesBrieflyAndABlackLineDoesNothing) {
    testsupport::must(d.tap("c1"));
    sounds.take();
    fill("cat3_mc");
    EXPECT_EQ(sounds.take(), Sounds{"Pop"});
    EXPECT_EQ(layer()->effectCount(), 1u);
    EXPECT_TRUE(d.app().wantsTicks());
    // Under half a second of frames; a tap during it still fills.
    d.tick(2);
    fill("cat4_mc");
    EXPECT_EQ(d.named("cat4_mc")->colorTransform(), ColorTransform::fill(0xFF0000));
    EXPECT_EQ(testsupport::must(d.settle()), effects::Sparkle::kFrames);
    static_assert(effects::Sparkle::kFrames < 24 / 2);
    EXPECT_EQ(layer()->effectCount(), 0u);
    EXPECT_FALSE(d.app().wantsTicks());
    sounds.take();

    // The same colour again on a filled area changes nothing: no pop.
    fill("cat3_mc");
    EXPECT_EQ(sounds.take(), Sounds{});
    EXPECT_FALSE(d.app().wantsTicks());
}

TEST(PictureFeedbackOnFixture, ATapOnABlackLineIsNeitherSeenNorHeard) {
    // apple1_mc of the fixture has a pure black bar of its own at x 16 to 24.
    HeadlessDriver d = testsupport::driver(coloring_fixture::artwork());
    coloring_test::openPicture(d, "apple");
    testsupport::RecordingSounds sounds;
    d.app().setSoundCues(&sounds);
    for (const Point local : {Point{20, 5}, Point{5, 5}}) {
        d.tapAt(coloring_test::stagePoint(d, "apple1_mc", local));
        testsupport::must(d.settle());
    }
    EXPECT_EQ(sounds.take(), Sounds{"Pop"}) << "the grey is filled, the bar is not";
}

TEST_F(PictureFeedback, EveryAreaFilledOnceBringsABriefRewardThatChangesNoFill) {
    const coloring::PictureEntry& cat = *coloring::findPicture("cat");
    testsupport::must(d.tap("c1"));
    // An area filled twice counts once, and a change of colour in between
    // does not start the reward early.
    fill(cat.areas[0]);
    testsupport::must(d.tap("c8"));
    fill(cat.areas[0]);
    for (std::size_t i = 1; i + 1 < cat.areas.size(); ++i)
        fill(cat.areas[i]);
    testsupport::must(d.settle());
    EXPECT_FALSE(layer()->rewarded());
    sounds.take();

    fill(cat.areas.back());
    EXPECT_EQ(sounds.take(), (Sounds{"Pop", "Reward"}));
    ASSERT_TRUE(layer()->rewarded());
    const engine::Container& running = layer()->effects();
    const auto confetti = [&running] {
        int n = 0;
        for (std::size_t i = 0; i < running.numChildren(); ++i)
            n += dynamic_cast<const effects::Confetti*>(&running.childAt(i)) != nullptr;
        return n;
    };
    EXPECT_EQ(confetti(), 1);

    std::vector<ColorTransform> fills;
    for (const std::string& area : cat.areas)
        fills.push_back(d.named(area)->colorTransform());
    // Taps keep working during it: a pick and a fill.
    d.tick(5);
    testsupport::must(d.tap("c2"));
    fill(cat.areas[1]);
    fills[1] = d.named(cat.areas[1])->colorTransform();
    EXPECT_NE(fills[1], ColorTransform::fill(0x0050FF)) << "c8's blue replaced";
    EXPECT_EQ(sounds.take(), (Sounds{"Pick", "Pop"})) << "rewarded once only";

    const int ticks = testsupport::must(d.settle());
    EXPECT_LE(ticks + 5, 2 * 24) << "under two seconds at 24 frames a second";
    for (std::size_t i = 0; i < cat.areas.size(); ++i)
        EXPECT_EQ(d.named(cat.areas[i])->colorTransform(), fills[i]) << cat.areas[i];
    EXPECT_EQ(confetti(), 0);
    EXPECT_EQ(layer()->effectCount(), 0u);
    EXPECT_FALSE(d.app().wantsTicks());

    // Leaving takes the layer off; a new visit starts counting afresh.
    coloring_test::tapAndSettle(d, "home2_btn");
    EXPECT_EQ(d.root().numChildren(), d.root().frameObjectCount());
    coloring_test::tapAndSettle(d, "cat_btn");
    ASSERT_NE(layer(), nullptr);
    EXPECT_FALSE(layer()->rewarded());
}

TEST_F(PictureFeedback, TheBackControlIsHeard) {
    coloring_test::tapAndSettle(d, "home2_btn");
    EXPECT_EQ(sounds.take(), Sounds{"Tap"});
}

} // namespace
