// The paint tray as a child's finger meets it: wherever a tap lands on a
// swatch, on a phone or on a large tablet, it picks that swatch's own colour,
// never the black of its rim.

#include "app/AppRoot.h"
#include "assets/StageFit.h"
#include "coloring/GetColor.h"
#include "coloring/PictureCatalogue.h"
#include "coloring/PictureScreenNames.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/HitTest.h"
#include "platform/headless/HeadlessDriver.h"
#include "support/DriverSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace {

using artwork_test::StageFit;
using platform::headless::HeadlessDriver;

struct DeviceSize {
    int width, height;
};
// The smallest screen the app fits unscaled, and a large tablet.
constexpr DeviceSize kDeviceSizes[] = {{640, 480}, {2048, 1536}};

// Of the device pixels a swatch covers, the share that must take its tap:
// the rim and rounded corners drawn over it may take the rest.
constexpr double kMinReceivingShare = 0.8;

// Picks on the first picture; every picture shows the same tray.
class Palette : public testing::Test {
  protected:
    void SetUp() override {
        const coloring::PictureEntry& apple = coloring::pictureCatalogue().front();
        driver_.root().playSequence("coloring", 1);
        testsupport::must(driver_.settle());
        driver_.root().showScreen(apple.label);
        ASSERT_EQ(driver_.currentLabel(), apple.label);
    }

    const engine::DisplayObject& swatch(int n) const {
        const engine::DisplayObject* s = driver_.named(coloring::swatchName(n));
        EXPECT_NE(s, nullptr) << coloring::swatchName(n);
        return *s;
    }

    static engine::Rect stageBounds(const engine::DisplayObject& obj) {
        return obj.localToStage().mapRect(obj.localBounds());
    }

    // The swatch's own colour: what its artwork shows in its middle.
    static std::string ownColor(const engine::DisplayObject& s) {
        const engine::Rect b = stageBounds(s);
        return coloring::GetColor(s, {b.x + b.w / 2, b.y + b.h / 2}).value_or("none");
    }

    HeadlessDriver driver_ = testsupport::driver();
};

TEST_F(Palette, EveryPixelOfASwatchThatTakesATapSamplesItsOwnColor) {
    for (const DeviceSize size : kDeviceSizes) {
        const StageFit fit = StageFit::of(driver_.app(), size.width, size.height);
        for (int n = 1; n <= coloring::kSwatchCount; ++n) {
            const engine::DisplayObject& s = swatch(n);
            const std::string own = ownColor(s);
            SCOPED_TRACE(coloring::swatchName(n) + " (" + own + ") at " +
                         std::to_string(size.width) + "x" + std::to_string(size.height));
            const engine::Rect device = fit.toDevice(stageBounds(s));
            // The sample depends only on the whole local unit under the
            // pointer, so each unit is sampled once, at the first pixel in it.
            std::map<std::pair<int, int>, std::string> sampled;
            int covered = 0, receiving = 0, wrong = 0;
            std::optional<engine::Point> firstWrong;
            for (int y = int(std::floor(device.y)) - 1; y <= int(std::ceil(device.bottom())); ++y) {
                for (int x = int(std::floor(device.x)) - 1; x <= int(std::ceil(device.right()));
                     ++x) {
                    const engine::Point stage = fit.pixelCentre(x, y);
                    if (device.contains({x + 0.5, y + 0.5}))
                        ++covered;
                    if (engine::hitTest(driver_.root(), stage) != &s)
                        continue;
                    ++receiving;
                    const engine::Point local = s.stageToLocal(stage);
                    const std::pair unit{int(local.x), int(local.y)};
                    auto it = sampled.find(unit);
                    if (it == sampled.end())
                        it = sampled.emplace(unit, coloring::GetColor(s, stage).value_or("none"))
                                 .first;
                    if (it->second != own && wrong++ == 0)
                        firstWrong = stage;
                }
            }
            EXPECT_GE(receiving, kMinReceivingShare * covered)
                << "only " << receiving << " of the " << covered << " pixels take a tap";
            EXPECT_EQ(wrong, 0) << wrong << " receiving pixels sample another colour, the first "
                                << "at stage point " << (firstWrong ? firstWrong->x : 0) << ","
                                << (firstWrong ? firstWrong->y : 0);
        }
    }
}

TEST_F(Palette, ATapJustInsideASwatchsEdgePicksItsColor) {
    const int number = coloring::pictureCatalogue().front().number;
    for (int n = 1; n <= coloring::kSwatchCount; ++n) {
        const engine::DisplayObject& s = swatch(n);
        const std::string own = ownColor(s);
        // Walk in from the top edge down the middle to the first point that
        // takes the tap: the closest a finger gets to the rim.
        const engine::Rect b = stageBounds(s);
        std::optional<engine::Point> edge;
        for (double y = b.y + 0.05; y < b.y + b.h / 2 && !edge; y += 0.1)
            if (engine::hitTest(driver_.root(), {b.x + b.w / 2, y}) == &s)
                edge = engine::Point{b.x + b.w / 2, y};
        ASSERT_TRUE(edge) << coloring::swatchName(n) << " takes no tap down its middle";
        driver_.tapAt(*edge);
        EXPECT_EQ(driver_.root().pictureState(number).currentColor, own)
            << coloring::swatchName(n) << " tapped at " << edge->x << "," << edge->y;
    }
    EXPECT_EQ(ownColor(swatch(coloring::kSwatchCount)), "0") << "the last swatch is black";
}

} // namespace
