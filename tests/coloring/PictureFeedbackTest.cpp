// What a picture screen shows and plays beside its fills, on the real
// artwork through the headless driver: the lifted swatch of the current
// colour, the pressed shade, the sparkle and the reward, and the sounds.
// None of it may change a sample, a hit, a transform or a fill.

#include "coloring/PictureFeedback.h"

#include "coloring/ColoringDrivers.h"
#include "coloring/ColoringFixture.h"
#include "coloring/PictureScreenNames.h"
#include "effects/Confetti.h"
#include "effects/Lift.h"
#include "effects/Sparkle.h"
#include "engine/display/Render.h"
#include "engine/display/Shape.h"
#include "engine/gfx/RenderBackend.h"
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
    // Just left of swatch n, where only its lifted face, drawn grown, lies.
    engine::Color besidePixel(const engine::ImageBuffer& img, int n) const {
        const Rect b = stageBounds(coloring::swatchName(n));
        return img.pixel(static_cast<int>(std::floor(b.x - 2)), static_cast<int>(b.y + b.h / 2));
    }
    static bool near(engine::Color a, engine::Rgb24 b) {
        const engine::Color c = engine::Color::fromRgb24(b);
        return std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b) <= 12;
    }
    // Which swatches show their colour beyond their bounds in the stage as
    // rendered now: the lifted one.
    std::vector<int> lifted() const {
        const coloring::PictureFeedback* shown = layer();
        if (!shown)
            return {};
        const engine::ImageBuffer img = d.renderStage();
        std::vector<int> out;
        for (int n = 1; n <= coloring::kSwatchCount; ++n) {
            const auto& c = shown->swatchColors()[static_cast<std::size_t>(n - 1)];
            if (c && near(besidePixel(img, n), *c))
                out.push_back(n);
        }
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

TEST_F(PictureFeedback, TheLiftFollowsTheCurrentColorBouncesAndComesBackWithIt) {
    ASSERT_NE(layer(), nullptr);
    // Unset reads black: the swatch that samples 0, lifted at rest.
    const auto& colors = layer()->swatchColors();
    ASSERT_EQ(colors.size(), 17u);
    ASSERT_EQ(colors[16], engine::Rgb24{0}) << "c17 is the black swatch";
    EXPECT_EQ(layer()->chosen(), 16u);
    EXPECT_FALSE(d.app().wantsTicks()) << "no bounce on entering";
    EXPECT_EQ(lifted(), std::vector<int>{17});

    // A pick bounces: a third of a second, then at rest.
    testsupport::must(d.tap("c3"));
    EXPECT_EQ(sounds.take(), Sounds{"Pick"});
    EXPECT_EQ(layer()->chosen(), 2u);
    EXPECT_EQ(testsupport::must(d.settle()), effects::Lift::kBounceFrames);
    EXPECT_EQ(lifted(), std::vector<int>{3});
    // The same swatch again bounces again.
    testsupport::must(d.tap("c3"));
    EXPECT_TRUE(d.app().wantsTicks());
    testsupport::must(d.settle());

    // Black picked, the colour is "0": the lift goes to the black swatch.
    testsupport::must(d.tap("c17"));
    ASSERT_EQ(d.root().pictureState(2).currentColor, "0");
    testsupport::must(d.settle());
    EXPECT_EQ(lifted(), std::vector<int>{17});

    testsupport::must(d.tap("c3"));
    coloring_test::tapAndSettle(d, "home2_btn");
    EXPECT_EQ(d.root().numChildren(), d.root().frameObjectCount()) << "the layer left first";
    coloring_test::tapAndSettle(d, "cat_btn");
    EXPECT_EQ(lifted(), std::vector<int>{3}) << "the kept colour";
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
    // Mid-bounce, with the pressed shade shown.
    testsupport::must(d.tap("c8"));
    d.tick(2);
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
    testsupport::must(d.settle());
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
    // At 24 frames a second: long enough to be seen, under a second.
    static_assert(effects::Sparkle::kFrames >= 0.6 * 24 && effects::Sparkle::kFrames <= 24);
    EXPECT_EQ(layer()->effectCount(), 0u);
    EXPECT_FALSE(d.app().wantsTicks());
    sounds.take();

    // The same colour again on a filled area changes nothing: no pop.
    fill("cat3_mc");
    EXPECT_EQ(sounds.take(), Sounds{});
    EXPECT_FALSE(d.app().wantsTicks());
}

TEST_F(PictureFeedback, TheSparkleIsAsBigAsItsAreaAndShowsOnPaleAndDarkFills) {
    // The cat's smallest and largest areas.
    const coloring::PictureEntry& cat = *coloring::findPicture("cat");
    const auto size = [this](const std::string& a) {
        const Rect b = stageBounds(a);
        return b.w * b.h;
    };
    std::string small = cat.areas.front(), large = small;
    for (const std::string& a : cat.areas) {
        if (size(a) < size(small))
            small = a;
        if (size(a) > size(large))
            large = a;
    }
    auto* shown = const_cast<coloring::PictureFeedback*>(layer());
    for (const char* swatch : {"c3", "c16", "c17"}) { // yellow, white, black
        std::vector<double> reaches;
        for (const std::string& area : {small, large}) {
            SCOPED_TRACE(std::string(swatch) + " on " + area);
            testsupport::must(d.tap(swatch));
            testsupport::must(d.settle());
            const auto at = coloring_test::fillablePoint(d, area);
            ASSERT_TRUE(at);
            d.tapAt(*at);
            ASSERT_EQ(layer()->effectCount(), 1u);
            // Where the finger landed the new colour shows at once.
            const engine::Rgb24 fillColor = *layer()->swatchColors()[*layer()->chosen()];
            const auto tapped = [&] {
                return d.renderStage()
                    .pixel(static_cast<int>(at->x), static_cast<int>(at->y))
                    .rgb24();
            };
            EXPECT_EQ(tapped(), fillColor);
            const auto* sparkle =
                dynamic_cast<const effects::Sparkle*>(&layer()->effects().childAt(0));
            ASSERT_NE(sparkle, nullptr);
            EXPECT_DOUBLE_EQ(sparkle->reach(), effects::Sparkle::reachFor(stageBounds(area)));
            reaches.push_back(sparkle->reach());
            // Half way through, it stands out from the fill under it: a
            // plain star of the fill's colour would not.
            d.tick(effects::Sparkle::kFrames / 2);
            EXPECT_EQ(tapped(), fillColor);
            const engine::ImageBuffer with = d.renderStage();
            shown->setVisible(false);
            const engine::ImageBuffer bare = d.renderStage();
            shown->setVisible(true);
            const Point c = sparkle->centre();
            const double r = sparkle->reach();
            int standsOut = 0;
            for (int y = static_cast<int>(c.y - r); y < static_cast<int>(c.y + r); ++y)
                for (int x = static_cast<int>(c.x - r); x < static_cast<int>(c.x + r); ++x) {
                    const engine::Color a = with.pixel(x, y), b = bare.pixel(x, y);
                    standsOut +=
                        std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 200;
                }
            EXPECT_GE(standsOut, 150);
            testsupport::must(d.settle());
        }
        EXPECT_LT(reaches[0], reaches[1]);
    }
}

TEST(Sparkle, LastsDrawsWithinItsReachAndStaysInItsRoom) {
    using effects::Sparkle;
    // Bounded both ways, and growing with the area between.
    EXPECT_EQ(Sparkle::reachFor({0, 0, 4, 4}), Sparkle::kMinReach);
    EXPECT_EQ(Sparkle::reachFor({0, 0, 600, 400}), Sparkle::kMaxReach);
    EXPECT_LT(Sparkle::reachFor({0, 0, 100, 100}), Sparkle::reachFor({0, 0, 150, 150}));

    const Rect room{0, 0, 640, 480};
    struct Case {
        Point at;
        Rect area;
    };
    const Case cases[] = {
        {{320, 240}, {200, 150, 240, 180}}, // big, in the middle
        {{320, 240}, {310, 230, 20, 20}},   // small
        {{5, 470}, {0, 400, 200, 80}},      // in a corner: held in
    };
    for (const Case& c : cases) {
        Sparkle s(c.at, c.area, room);
        const Rect reach{s.centre().x - s.reach(), s.centre().y - s.reach(), 2 * s.reach(),
                         2 * s.reach()};
        EXPECT_EQ(reach.intersected(room), reach);
        int frames = 1;
        do {
            const Rect drawn = s.boundsInParent();
            EXPECT_EQ(drawn.intersected(reach), drawn) << "frame " << s.frame();
        } while (s.step() && ++frames < 100);
        EXPECT_EQ(frames, Sparkle::kFrames);
        EXPECT_GE(frames, 0.6 * 24);
    }
}

// Stars composited from their prepared forms look as the stars drawn from
// their paths, frame by frame, at a tablet's scale; the forms are shared.
TEST(Sparkle, StarsFromTheirFormsLookAsTheirPaths) {
    using effects::Sparkle;
    const effects::SparkleStars stars;
    Sparkle paths({320, 240}, {250, 190, 140, 100}),
        formed({320, 240}, {250, 190, 140, 100}, {}, &stars);
    for (std::size_t i = 1; i < formed.numChildren(); ++i)
        EXPECT_EQ(static_cast<const engine::Shape&>(formed.childAt(i)).sharedArt(),
                  stars.star(i - 1)->items());
    constexpr int kSide = 1100;
    constexpr double kScale = 4.2667;
    const engine::Affine toDevice = engine::Affine::translation(kSide / 2.0, kSide / 2.0) *
                                    engine::Affine::scaling(kScale, kScale) *
                                    engine::Affine::translation(-320, -240);
    const auto draw = [&](const Sparkle& s) {
        engine::ImageBuffer image(kSide, kSide);
        const std::unique_ptr<engine::Renderer> r = engine::makeRenderer(image);
        r->clear({0, 0, kSide, kSide}, engine::Color{255, 210, 0, 255});
        engine::renderObject(s, *r, toDevice);
        return image;
    };
    do {
        SCOPED_TRACE(paths.frame());
        EXPECT_EQ(paths.boundsInParent(), formed.boundsInParent());
        const engine::ImageBuffer a = draw(paths), b = draw(formed);
        double total = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const engine::Color p = a.pixel(x, y), q = b.pixel(x, y);
                total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            }
        EXPECT_LT(total / (double(kSide) * kSide * 3), 0.25) << "levels, on the mean";
        formed.step();
    } while (paths.step());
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
