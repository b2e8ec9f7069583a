#include "platform/common/FramePainter.h"

#include "engine/gfx/ImageBuffer.h"
#include "platform/headless/HeadlessDriver.h"
#include "support/DriverSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>

namespace platform {
namespace {

bool samePixels(const engine::ImageBuffer& a, const engine::ImageBuffer& b) {
    if (a.width() != b.width() || a.height() != b.height() || a.stride() != b.stride())
        return false;
    return std::memcmp(a.data(), b.data(), std::size_t(a.stride()) * a.height()) == 0;
}

// How far two bitmaps of one size differ, over the stored (premultiplied)
// channels.
struct Difference {
    int maxLevel = 0; // the largest difference of one channel
    int pixels = 0;   // pixels with any channel different
    int firstX = -1, firstY = -1;
};

std::ostream& operator<<(std::ostream& os, const Difference& d) {
    return os << d.pixels << " pixels differ, by up to " << d.maxLevel << " levels, the first at ("
              << d.firstX << ", " << d.firstY << ")";
}

Difference difference(const engine::ImageBuffer& a, const engine::ImageBuffer& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        const std::uint8_t* ra = a.data() + std::ptrdiff_t(y) * a.stride();
        const std::uint8_t* rb = b.data() + std::ptrdiff_t(y) * b.stride();
        for (int x = 0; x < a.width(); ++x) {
            int level = 0;
            for (int c = 0; c < 4; ++c)
                level = std::max(level, std::abs(int(ra[4 * x + c]) - int(rb[4 * x + c])));
            if (level == 0)
                continue;
            if (d.pixels++ == 0)
                d.firstX = x, d.firstY = y;
            d.maxLevel = std::max(d.maxLevel, level);
        }
    }
    return d;
}

// Where a repaint drawn in bands may differ from one drawn whole: pixman
// evaluates a gradient incrementally along each row from where the filled
// area starts, and a band edge across a gradient-filled shape moves that
// start, so a few pixels of the gradient round the other way. Measured: the
// sun's radial gradient on the home menu, 23 pixels of 5.6 million at
// 2732x2048, each 1 level off.
constexpr int kBandLevels = 1;
constexpr double kBandPixelShare = 1e-4;

void expectBandedMatchesWhole(const engine::ImageBuffer& banded, const engine::ImageBuffer& whole) {
    const Difference d = difference(banded, whole);
    EXPECT_LE(d.maxLevel, kBandLevels) << d;
    EXPECT_LE(d.pixels, kBandPixelShare * whole.width() * whole.height()) << d;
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
    headless::HeadlessDriver driver = testsupport::driver();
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

TEST(FramePainter, RepaintingTheDamageGivesTheSameImageAsAFullRepaint) {
    // On one thread the images are the same to the bit; in bands (large
    // damage is drawn in bands) within the bands' rounding.
    for (const int threads : {1, FramePainter::kMaxThreads}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        headless::HeadlessDriver driver = testsupport::driver();
        FramePainter painter(driver.app(), threads);
        // A phone held upright: bars above and below, a scale that is not whole.
        const StageViewport viewport(1080, 2340, driver.app().stageWidth(),
                                     driver.app().stageHeight());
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
        if (threads == 1)
            EXPECT_TRUE(samePixels(incremental, full));
        else
            expectBandedMatchesWhole(incremental, full);
    }
}

TEST(FramePainter, StartsOneThreadPerCoreUpToItsLimit) {
    const std::pair<int, int> cases[] = {{0, 1},
                                         {1, 1},
                                         {2, 2},
                                         {FramePainter::kMaxThreads, FramePainter::kMaxThreads},
                                         {64, FramePainter::kMaxThreads}};
    for (const auto& [cores, threads] : cases)
        EXPECT_EQ(FramePainter::threadsForCores(cores), threads) << cores << " cores";
}

// Threads of this process, where /proc can tell; -1 elsewhere.
int processThreads() {
    std::error_code error;
    int count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error))
        ++count;
    return error || count == 0 ? -1 : count;
}

TEST(FramePainter, OnOneCoreALargeRepaintStartsNoThread) {
    headless::HeadlessDriver driver = testsupport::driver();
    FramePainter painter(driver.app(), FramePainter::threadsForCores(1));
    const StageViewport viewport(2732, 2048, driver.app().stageWidth(), driver.app().stageHeight());
    engine::ImageBuffer frame(2732, 2048);
    const int before = processThreads();
    if (before < 0)
        GTEST_SKIP() << "no /proc/self/task to count threads in";
    painter.paint(frame, viewport, Repaint::Full);
    EXPECT_EQ(processThreads(), before);
}

// Screens as a child sees them, each drawn whole on one thread and in bands.
struct BandCase {
    const char* name;
    int width, height;
    const char* openWith; // the home menu button tapped first, if any
    bool scribble;        // strokes on the drawing board, so its cache is drawn
};

class BandedRepaint : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandedRepaint, EqualsARepaintOnOneThread) {
    const BandCase& c = GetParam();
    headless::HeadlessDriver driver = testsupport::driver();
    testsupport::must(driver.settle());
    if (c.openWith) {
        testsupport::must(driver.tap(c.openWith));
        testsupport::must(driver.settle());
    }
    if (c.scribble) {
        // A zigzag over the whole board, crossing every band edge.
        driver.press({40, 40});
        for (int i = 1; i <= 30; ++i)
            driver.move({40.0 + i * 18, i % 2 ? 380.0 : 40.0});
        driver.release({580, 40});
    }
    const StageViewport viewport(c.width, c.height, driver.app().stageWidth(),
                                 driver.app().stageHeight());
    engine::ImageBuffer whole(c.width, c.height), banded(c.width, c.height);
    FramePainter one(driver.app(), 1), many(driver.app(), FramePainter::kMaxThreads);
    // Banded first: the drawing board's cache must come up to date before
    // the bands read it.
    many.paint(banded, viewport, Repaint::Full);
    one.paint(whole, viewport, Repaint::Full);
    expectBandedMatchesWhole(banded, whole);
    // Bands must not leave a seam: the rows on both sides of every edge are
    // painted, not left as the new bitmap's transparent black.
    for (int y = 0; y < c.height; ++y)
        ASSERT_EQ(banded.pixel(c.width / 2, y).a, 255) << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BandedRepaint,
    ::testing::Values(BandCase{"HomeMenuTablet", 2732, 2048, nullptr, false},
                      BandCase{"MenuPageTablet", 2048, 1536, "color_btn", false},
                      // Upright: the letterbox rows join the first and last bands.
                      BandCase{"HomeMenuUprightPhone", 1080, 2340, nullptr, false},
                      BandCase{"DrawingBoardUprightPhone", 1080, 2340, "draw_btn", true},
                      // Wide: bars at the sides of every band.
                      BandCase{"DrawingBoardWide", 1280, 800, "draw_btn", true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(FramePainterTest, OverlaysDrawOnTopWithinTheRepaintedRegion) {
    const StageViewport viewport(640, 480, driver.app().stageWidth(), driver.app().stageHeight());
    engine::ImageBuffer frame(640, 480);
    BoxOverlay overlay;
    painter.addOverlay(overlay);
    testsupport::must(driver.settle()); // a still screen: only the overlay changes from now on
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
