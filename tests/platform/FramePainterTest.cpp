#include "platform/common/FramePainter.h"

#include "engine/gfx/ImageBuffer.h"
#include "platform/headless/HeadlessDriver.h"

#include <cstring>
#include <gtest/gtest.h>

namespace platform {
namespace {

bool samePixels(const engine::ImageBuffer& a, const engine::ImageBuffer& b) {
    if (a.width() != b.width() || a.height() != b.height() || a.stride() != b.stride())
        return false;
    return std::memcmp(a.data(), b.data(), std::size_t(a.stride()) * a.height()) == 0;
}

// Paints a solid rectangle in device pixels, reporting it as damage once.
class BoxOverlay final : public Overlay {
  public:
    DeviceRect box{};
    DeviceRect pendingDamage{};

    DeviceRect takeDamage(const StageViewport&) override {
        const DeviceRect d = pendingDamage;
        pendingDamage = {};
        return d;
    }
    void render(engine::Renderer& renderer, const StageViewport&) const override {
        renderer.clear(box.toRect(), engine::Color::fromRgb24(0xFF0000));
    }
};

class FramePainterTest : public ::testing::Test {
  protected:
    headless::HeadlessDriver driver;
    FramePainter painter{driver.app()};
};

TEST_F(FramePainterTest, FullRepaintLetterboxesAWideDevice) {
    const StageViewport viewport(1280, 800, driver.app().stageWidth(), driver.app().stageHeight());
    engine::ImageBuffer frame(1280, 800);
    EXPECT_EQ(painter.paint(frame, viewport, Repaint::Full), (DeviceRect{0, 0, 1280, 800}));
    const DeviceRect stage = viewport.stageArea();
    for (const int x : {0, stage.x - 1, stage.right(), 1279})
        EXPECT_EQ(frame.pixel(x, 400), FramePainter::kLetterbox) << "x " << x;
    EXPECT_NE(frame.pixel(stage.x + stage.w / 2, 400), FramePainter::kLetterbox);
}

TEST_F(FramePainterTest, NothingChangedPaintsNothing) {
    const StageViewport viewport(640, 480, driver.app().stageWidth(), driver.app().stageHeight());
    engine::ImageBuffer frame(640, 480);
    painter.paint(frame, viewport, Repaint::Full);
    // Only the app's damage since the full repaint counts, and there is none.
    EXPECT_TRUE(painter.paint(frame, viewport, Repaint::Damaged).empty());
}

TEST_F(FramePainterTest, RepaintingTheDamageGivesTheSameImageAsAFullRepaint) {
    // A phone held upright: bars above and below, a scale that is not whole.
    const StageViewport viewport(1080, 2340, driver.app().stageWidth(), driver.app().stageHeight());
    engine::ImageBuffer incremental(1080, 2340);
    painter.paint(incremental, viewport, Repaint::Full);
    bool anyDamage = false;
    // Through the intro and into the home menu, one frame at a time.
    for (int frame = 0; frame < 45; ++frame) {
        driver.tick();
        const DeviceRect painted = painter.paint(incremental, viewport, Repaint::Damaged);
        anyDamage = anyDamage || !painted.empty();
        EXPECT_EQ(painted.intersected(viewport.deviceArea()), painted);
    }
    EXPECT_TRUE(anyDamage) << "the intro plays, so something must have been repainted";
    engine::ImageBuffer full(1080, 2340);
    painter.paint(full, viewport, Repaint::Full);
    EXPECT_TRUE(samePixels(incremental, full));
}

TEST_F(FramePainterTest, OverlaysDrawOnTopWithinTheRepaintedRegion) {
    const StageViewport viewport(640, 480, driver.app().stageWidth(), driver.app().stageHeight());
    engine::ImageBuffer frame(640, 480);
    BoxOverlay overlay;
    painter.addOverlay(overlay);
    driver.settle(); // a still screen: only the overlay changes from now on
    painter.paint(frame, viewport, Repaint::Full);
    const engine::Color before = frame.pixel(300, 450);

    const DeviceRect damage{200, 440, 100, 40};
    overlay.box = {200, 440, 240, 40};
    overlay.pendingDamage = damage;
    EXPECT_EQ(painter.paint(frame, viewport, Repaint::Damaged), damage);
    EXPECT_EQ(frame.pixel(250, 450), engine::Color::fromRgb24(0xFF0000));
    EXPECT_EQ(frame.pixel(300, 450), before) << "drawing is clipped to the damaged region";
    EXPECT_TRUE(painter.paint(frame, viewport, Repaint::Damaged).empty());
}

} // namespace
} // namespace platform
