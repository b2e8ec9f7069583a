// Frames painted with the static layers cached against the same frames
// painted without them, on every screen of the app: the cache may only save
// time, never change a pixel.

#include "app/AppRoot.h"
#include "coloring/PictureCatalogue.h"
#include "platform/common/BitmapSurface.h"
#include "platform/common/FramePainter.h"
#include "platform/common/StageViewport.h"
#include "shell/FrameMap.h"
#include "support/DriverSupport.h"
#include "support/FrameLevels.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform {
namespace {

// Large enough for every unit to cover many pixels, small enough to paint
// every screen quickly; not the stage's shape, so there is a letterbox.
constexpr int kWidth = 1100, kHeight = 800;

using testsupport::maxLevel;

// Paints the standing screen with and without the cache, the cached painter
// in bands on several threads, and checks every frame it shows. The cached
// painter paints twice first, so its bitmap is built and then reused.
class StaticLayersTest : public testing::Test {
  protected:
    void SetUp() override {
        cached_.setStaticLayers(true);
        cached_.setBalancedBands(false);
        plain_.setStaticLayers(false);
    }

    // Returns how many units the cached frame took from the bitmap.
    std::size_t expectSameFrame(const std::string& screen) {
        for (int i = 0; i < 3; ++i)
            cached_.paint(BitmapSurface(withCache_), viewport_, Repaint::Full);
        plain_.paint(BitmapSurface(withoutCache_), viewport_, Repaint::Full);
        EXPECT_LE(maxLevel(withCache_, withoutCache_), 1) << screen;
        return cached_.staticLayers().ready() ? cached_.staticLayers().cachedUnits() : 0;
    }

    platform::headless::HeadlessDriver driver_ = testsupport::driver();
    StageViewport viewport_{kWidth, kHeight, driver_.app().stageWidth(),
                            driver_.app().stageHeight()};
    FramePainter cached_{driver_.app(), 4};
    FramePainter plain_{driver_.app(), 1};
    engine::ImageBuffer withCache_{kWidth, kHeight}, withoutCache_{kWidth, kHeight};
};

TEST_F(StaticLayersTest, IntroFramesAndHomeMenuAreUnchanged) {
    for (int frame = 1; frame <= shell::kIntroLastFrame; frame += 4) {
        expectSameFrame("intro frame " + std::to_string(driver_.currentFrame()));
        driver_.tick(4);
    }
    testsupport::must(driver_.settle());
    EXPECT_GT(expectSameFrame("home menu"), 0u) << "the home menu stands still";
}

TEST_F(StaticLayersTest, MenuPagesPicturesAndBoardsAreUnchanged) {
    app::AppRoot& root = driver_.root();
    root.playSequence(shell::kColoring, 1);
    testsupport::must(driver_.settle());
    for (int page = 1; page <= shell::kMenuPageCount; ++page) {
        root.showScreen(shell::menuPageLabel(page));
        EXPECT_GT(expectSameFrame(std::string(shell::menuPageLabel(page))), 0u);
    }
    for (const coloring::PictureEntry& e : coloring::pictureCatalogue()) {
        root.showScreen(e.label);
        EXPECT_GT(expectSameFrame(std::string(e.label)), 0u) << "the chrome is cached";
    }
    root.playSequence(shell::kDrawing, 1);
    testsupport::must(driver_.settle());
    for (std::string_view board : {shell::kDrawLabel, shell::kDraw2Label}) {
        root.showScreen(board);
        expectSameFrame(std::string(board));
        driver_.press({300, 200});
        driver_.move({360, 260});
        driver_.release({400, 200});
        expectSameFrame(std::string(board) + " with a stroke");
    }
}

// A stroke layer keeps its own cache and draws in its own way: a stroke over
// one drawn before, inside its bounds, still shows once the screen stood.
TEST_F(StaticLayersTest, AStrokeOverEarlierStrokesIsDrawn) {
    app::AppRoot& root = driver_.root();
    root.playSequence(shell::kDrawing, 1);
    testsupport::must(driver_.settle());
    root.showScreen(shell::kDrawLabel);
    const auto stroke = [&] {
        driver_.press({300, 200});
        driver_.move({360, 260});
        driver_.release({400, 200});
    };
    stroke();
    expectSameFrame("a black stroke");
    testsupport::must(driver_.tap("purple_btn"));
    cached_.paint(BitmapSurface(withCache_), viewport_, Repaint::Damaged);
    stroke();
    cached_.paint(BitmapSurface(withCache_), viewport_, Repaint::Damaged);
    plain_.paint(BitmapSurface(withoutCache_), viewport_, Repaint::Full);
    EXPECT_LE(maxLevel(withCache_, withoutCache_), 1) << "the purple stroke over the black one";
}

// What changes on a standing screen: a filled area repainted from its damage
// over the cached frame (against a second app repainted the same way without
// the cache), and a button held down (its pressed look).
TEST_F(StaticLayersTest, ChangesOverTheCacheAreDrawn) {
    platform::headless::HeadlessDriver other = testsupport::driver();
    const coloring::PictureEntry& e = coloring::pictureCatalogue().front();
    for (platform::headless::HeadlessDriver* d : {&driver_, &other}) {
        d->root().playSequence(shell::kColoring, 1);
        testsupport::must(d->settle());
        d->root().showScreen(e.label);
        d->root().pictureState(e.number).currentColor = "ff0000";
    }
    FramePainter otherPainter(other.app(), 1);
    otherPainter.setStaticLayers(false);
    expectSameFrame("unfilled");
    otherPainter.paint(BitmapSurface(withoutCache_), viewport_, Repaint::Full);
    for (const std::string& area : e.areas) {
        testsupport::must(driver_.tap(area));
        testsupport::must(other.tap(area));
        cached_.paint(BitmapSurface(withCache_), viewport_, Repaint::Damaged);
        otherPainter.paint(BitmapSurface(withoutCache_), viewport_, Repaint::Damaged);
        EXPECT_LE(maxLevel(withCache_, withoutCache_), 1) << area << " repainted over the cache";
    }
    expectSameFrame("filled");

    const std::optional<engine::Point> back = driver_.tapPoint("home2_btn");
    ASSERT_TRUE(back);
    driver_.press(*back);
    expectSameFrame("back button held down");
}

// A flat area is recoloured from its kept coverage: tapping every area of a
// picture in turn, round after round in two colours, each repaint of the
// damage alone stays within a level of the uncached frame, neighbours'
// shared edges included, and comes back to the very same pixels whenever
// the colours do (nothing drifts from one tap to the next).
TEST_F(StaticLayersTest, AreasRecolouredTapAfterTapStayExact) {
    app::AppRoot& root = driver_.root();
    root.playSequence(shell::kColoring, 1);
    testsupport::must(driver_.settle());
    const coloring::PictureEntry* e = coloring::findPicture("pg24");
    ASSERT_NE(e, nullptr);
    root.showScreen(e->label);
    expectSameFrame("unfilled");
    const std::string colors[] = {"ff0000", "50ff"};
    std::vector<engine::ImageBuffer> rounds;
    for (int round = 0; round < 4; ++round) {
        root.pictureState(e->number).currentColor = colors[round % 2];
        for (const std::string& area : e->areas) {
            testsupport::must(driver_.tap(area));
            cached_.paint(BitmapSurface(withCache_), viewport_, Repaint::Damaged);
            ASSERT_TRUE(cached_.keptToDamage()) << area;
            // The sparkle plays out, as between a child's taps.
            while (driver_.app().wantsTicks()) {
                driver_.tick();
                cached_.paint(BitmapSurface(withCache_), viewport_, Repaint::Damaged);
            }
        }
        plain_.paint(BitmapSurface(withoutCache_), viewport_, Repaint::Full);
        EXPECT_LE(maxLevel(withCache_, withoutCache_), 1) << "round " << round;
        rounds.emplace_back(kWidth, kHeight);
        std::copy_n(withCache_.data(), std::size_t(withCache_.stride()) * kHeight,
                    rounds.back().data());
    }
    EXPECT_EQ(maxLevel(rounds[0], rounds[2]), 0) << "the same colours, the same pixels";
    EXPECT_EQ(maxLevel(rounds[1], rounds[3]), 0);
}

// The cache drops what it cannot keep: after a tour of pictures that holds
// more than its budget, a picture seen before is drawn and recoloured as
// exactly as on its first visit.
TEST_F(StaticLayersTest, APictureStaysExactAfterItsLayersWereDropped) {
    app::AppRoot& root = driver_.root();
    root.playSequence(shell::kColoring, 1);
    testsupport::must(driver_.settle());
    const auto& catalogue = coloring::pictureCatalogue();
    const auto visit = [&](const coloring::PictureEntry& e, const std::string& color) {
        root.showScreen(e.label);
        expectSameFrame(std::string(e.label));
        root.pictureState(e.number).currentColor = color;
        for (std::size_t i = 0; i < e.areas.size(); i += 2) {
            testsupport::must(driver_.tap(e.areas[i]));
            cached_.paint(BitmapSurface(withCache_), viewport_, Repaint::Damaged);
        }
        while (driver_.app().wantsTicks()) {
            driver_.tick();
            cached_.paint(BitmapSurface(withCache_), viewport_, Repaint::Damaged);
        }
        plain_.paint(BitmapSurface(withoutCache_), viewport_, Repaint::Full);
        EXPECT_LE(maxLevel(withCache_, withoutCache_), 1) << e.label << " filled";
    };
    const std::size_t budget = engine::StaticLayers::budgetFor(std::size_t(kWidth) * kHeight * 4);
    std::size_t seen = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        visit(catalogue[i], i % 2 ? "ff0000" : "ffcc00");
        seen += cached_.staticLayers().bytesInUse();
        // Beyond the budget only what the screen shown uses.
        EXPECT_LE(cached_.staticLayers().bytes(),
                  std::max(budget, cached_.staticLayers().bytesInUse()));
    }
    ASSERT_GT(seen, budget) << "the tour holds more than the cache keeps";
    visit(catalogue[0], "50ff");
}

} // namespace
} // namespace platform
