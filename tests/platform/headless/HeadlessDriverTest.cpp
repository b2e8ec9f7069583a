// The driver's own behaviour: finding a point to tap, refusing clearly, and
// fitting the stage into a device bitmap.

#include "platform/headless/HeadlessDriver.h"

#include "app/AppRoot.h"
#include "engine/display/HitTest.h"
#include "engine/display/Shape.h"
#include "support/DriverSupport.h"
#include "support/FixtureArtwork.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::headless::HeadlessDriver;
using testing::HasSubstr;

HeadlessDriver onHomeMenu() {
    HeadlessDriver d = testsupport::driver(fixture::appArtwork());
    testsupport::must(d.settle());
    return d;
}

TEST(HeadlessDriver, SettleReportsTheTicksOfTheIntro) {
    HeadlessDriver d = testsupport::driver(fixture::appArtwork());
    EXPECT_EQ(testsupport::must(d.settle()), 37);
    EXPECT_EQ(testsupport::must(d.settle()), 0);
}

TEST(HeadlessDriver, TapPointAvoidsACoveredCentre) {
    HeadlessDriver d = onHomeMenu();
    const engine::DisplayObject* button = d.named("color_btn");
    ASSERT_NE(button, nullptr);
    const engine::Rect b = button->localToStage().mapRect(button->localBounds());
    // A shape over the top-left three quarters of the button, centre included.
    auto cover = std::make_unique<engine::Shape>();
    cover->fillRect({b.x, b.y, b.w * 0.75, b.h * 0.75}, 0x000000);
    d.root().addOnTop(std::move(cover));

    const auto p = d.tapPoint("color_btn");
    ASSERT_TRUE(p.has_value());
    EXPECT_TRUE(b.contains(*p));
    EXPECT_FALSE((engine::Rect{b.x, b.y, b.w * 0.75, b.h * 0.75}.contains(*p)));
    testsupport::must(d.tap("color_btn"));
    testsupport::must(d.settle());
    EXPECT_EQ(d.currentLabel(), "pg1");
}

TEST(HeadlessDriver, RefusesToTapWhatCannotBeTapped) {
    HeadlessDriver d = onHomeMenu();
    EXPECT_FALSE(d.tryTap("next_btn"));
    const engine::Status absent = d.tap("next_btn");
    ASSERT_FALSE(absent) << "tapped an absent object";
    EXPECT_THAT(absent.error().message, HasSubstr("\"next_btn\""));
    EXPECT_THAT(absent.error().message, HasSubstr("frame 38"));
    // Covered completely: present, but no point reaches it.
    const engine::DisplayObject* button = d.named("draw_btn");
    auto cover = std::make_unique<engine::Shape>();
    cover->fillRect(button->localToStage().mapRect(button->localBounds()).inflated(2), 0);
    d.root().addOnTop(std::move(cover));
    EXPECT_FALSE(d.tapPoint("draw_btn").has_value());
    const engine::Status covered = d.tap("draw_btn");
    ASSERT_FALSE(covered);
    EXPECT_THAT(covered.error().message, HasSubstr("covered everywhere"));
    EXPECT_EQ(d.currentFrame(), 38);
}

// Takes every press, as a banner over the whole device would.
class TakeEverything final : public platform::Overlay {
  public:
    int presses = 0;
    platform::DeviceRect takeDamage(const platform::StageViewport&) override { return {}; }
    void render(engine::Renderer& renderer,
                const platform::StageViewport& viewport) const override {
        renderer.clear(viewport.deviceArea().toRect(), engine::Color::fromRgb24(0xFF0000));
    }
    bool pointerDown(engine::Point) override {
        ++presses;
        return true;
    }
    bool pointerUp(engine::Point) override { return true; }
};

TEST(HeadlessDriver, TapsAndImagesGoThroughTheOverlays) {
    HeadlessDriver d = onHomeMenu();
    TakeEverything overlay;
    d.addOverlay(overlay);
    testsupport::must(d.tap("color_btn"));
    testsupport::must(d.settle());
    EXPECT_EQ(overlay.presses, 1);
    EXPECT_EQ(d.currentFrame(), 38) << "the overlay kept the tap from the app";
    EXPECT_EQ(d.renderStage().pixel(320, 240).rgb24(), 0xFF0000u);
}

TEST(HeadlessDriver, RenderFitsTheStageCentredWithBarsOfItsBackground) {
    HeadlessDriver d = onHomeMenu();
    const engine::Color background = engine::Color::fromRgb24(fixture::kBackground);
    struct Case {
        int w, h;
        engine::Point outside, stageCorner; // device pixels
    };
    // 640 x 480 into a wide device: scale 1, 320 pixels either side; into a
    // tall one: scale 0.5, 120 pixels above and below.
    const Case cases[] = {{1280, 480, {10, 240}, {325, 5}}, {320, 480, {160, 60}, {3, 123}}};
    for (const Case& c : cases) {
        const engine::ImageBuffer image = d.renderToImage(c.w, c.h);
        ASSERT_EQ(image.width(), c.w);
        ASSERT_EQ(image.height(), c.h);
        EXPECT_EQ(image.pixel(int(c.outside.x), int(c.outside.y)), background) << c.w;
        EXPECT_EQ(image.pixel(int(c.stageCorner.x), int(c.stageCorner.y)), background) << c.w;
    }
}

} // namespace
