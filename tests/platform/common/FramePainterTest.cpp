#include "platform/common/FramePainter.h"

#include "app/AppRoot.h"
#include "coloring/PictureCatalogue.h"
#include "effects/Sparkle.h"
#include "engine/display/Damage.h"
#include "engine/display/Shape.h"
#include "engine/gfx/ImageBuffer.h"
#include "platform/common/BitmapSurface.h"
#include "platform/common/StageBars.h"
#include "platform/headless/HeadlessDriver.h"
#include "shell/FrameMap.h"
#include "support/DriverSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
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
// 2732x2048, each 1 level off; the sky, which spans a phone held upright,
// 1,083 of 2.5 million at 1080x2340, each 1 level off.
constexpr int kBandLevels = 1;
constexpr double kBandPixelShare = 1e-3;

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
    platform::headless::HeadlessDriver driver = testsupport::driver();
    FramePainter painter{driver.app()};
};

// The colour the bars' rule gives a pixel outside the art: the mean of
// the art's edge pixels beside it within a reach that grows with its
// distance from the stage (StageBars.h), summed here one by one.
engine::Color barRule(const engine::ImageBuffer& image, const DeviceRect& stage, int x, int y) {
    const bool across = y < stage.y || y >= stage.bottom();
    const int distance = y < stage.y           ? stage.y - y
                         : y >= stage.bottom() ? y - stage.bottom() + 1
                         : x < stage.x         ? stage.x - x
                                               : x - stage.right() + 1;
    const int along = across ? x - stage.x : y - stage.y;
    const int length = across ? stage.w : stage.h;
    const BarBlend blend = barBlend(length, distance);
    const auto edgePixel = [&](int i) {
        return !across       ? image.pixel(x < stage.x ? stage.x : stage.right() - 1, stage.y + i)
               : y < stage.y ? image.pixel(stage.x + i, stage.y)
                             : image.pixel(stage.x + i, stage.bottom() - 1);
    };
    const auto mean = [&](int reach) {
        const int lo = std::clamp(along - reach, 0, length - 1);
        const int hi = std::clamp(along + reach, 0, length - 1);
        std::array<double, 3> sums{};
        for (int i = lo; i <= hi; ++i) {
            const engine::Color c = edgePixel(i);
            sums[0] += c.r, sums[1] += c.g, sums[2] += c.b;
        }
        for (double& sum : sums)
            sum /= hi - lo + 1;
        return sums;
    };
    const std::array<double, 3> nearby = mean(blend.nearReach), far = mean(blend.farReach);
    const auto level = [&](std::size_t c) {
        return std::uint8_t(std::lround(nearby[c] + (far[c] - nearby[c]) * blend.farWeight));
    };
    return {level(0), level(1), level(2), 255};
}

// Checks the bars of a painted frame (beyond the art, where a device is
// wider or taller than the art reaches) against the rule: exactly the edge
// pixel beside the art, within a level of the mean further out (the
// painter divides in floating point), on a grid of sample pixels. Returns
// how many pixels it checked.
int expectBarsFollowTheArt(const engine::ImageBuffer& image, const StageViewport& viewport) {
    const DeviceRect stage = viewport.artArea();
    const DeviceRect device = viewport.deviceArea();
    int checked = 0;
    for (int y = 0; y < device.h; y += 11) {
        for (int x = 0; x < device.w; x += 11) {
            if (stage.contains({x + 0.5, y + 0.5}))
                continue;
            const engine::Color got = image.pixel(x, y), want = barRule(image, stage, x, y);
            const int off = std::max(
                {std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
            if (off > 1 || got.a != 255) {
                ADD_FAILURE() << "(" << x << ", " << y << ") is off the rule by " << off
                              << " levels, alpha " << int(got.a);
                return checked;
            }
            ++checked;
        }
    }
    // The pixels beside the stage are the edge's own, exactly.
    const auto expectSame = [&](int x, int y, int edgeX, int edgeY) {
        if (device.contains({x + 0.5, y + 0.5})) {
            EXPECT_EQ(image.pixel(x, y), image.pixel(edgeX, edgeY)) << "(" << x << ", " << y << ")";
        }
    };
    for (int y = stage.y; y < stage.bottom(); ++y) {
        expectSame(stage.x - 1, y, stage.x, y);
        expectSame(stage.right(), y, stage.right() - 1, y);
    }
    for (int x = 0; x < device.w; ++x) {
        const int edgeX = std::clamp(x, stage.x, stage.right() - 1);
        expectSame(x, stage.y - 1, edgeX, stage.y);
        expectSame(x, stage.bottom(), edgeX, stage.bottom() - 1);
    }
    return checked;
}

// Screens wider and taller than the art reaches, and a tablet whose bars
// beside the stage are a pixel wide.
struct BarCase {
    const char* name;
    int width, height;
};
constexpr BarCase kBarCases[] = {
    {"Ultrawide", 3440, 1000}, {"Strip", 1000, 3440}, {"Tablet", 2732, 2048}};

TEST(FramePainterBars, ContinueTheArtOnEveryScreen) {
    platform::headless::HeadlessDriver driver = testsupport::driver();
    FramePainter painter(driver.app(), 1);
    const auto check = [&](const char* screen) {
        for (const BarCase& c : kBarCases) {
            SCOPED_TRACE(std::string(screen) + " " + c.name);
            const StageViewport viewport(c.width, c.height, driver.app().artwork());
            engine::ImageBuffer frame(c.width, c.height);
            painter.paint(BitmapSurface(frame), viewport, Repaint::Snapshot);
            const int checked = expectBarsFollowTheArt(frame, viewport);
            if (viewport.artArea() != viewport.deviceArea()) {
                EXPECT_GT(checked, 0) << "the device has bars";
            }
            EXPECT_NE(frame.pixel(0, 0), engine::Color::fromRgb24(0x202020));
        }
    };
    driver.tick(8);
    check("intro");
    testsupport::must(driver.settle());
    check("home");
    testsupport::must(driver.tap("draw_btn"));
    testsupport::must(driver.settle());
    check("drawing board");
}

TEST(FramePainterBars, FollowAChangeOnTheArtsEdgeAndOnlyThen) {
    for (const BarCase& c : kBarCases) {
        SCOPED_TRACE(c.name);
        platform::headless::HeadlessDriver driver = testsupport::driver();
        testsupport::must(driver.settle());
        FramePainter painter(driver.app(), 1);
        const StageViewport viewport(c.width, c.height, driver.app().artwork());
        const DeviceRect stage = viewport.artArea();
        // The top left corner of the art the device shows, in stage units.
        const engine::Point corner0 = viewport.toStage({double(stage.x), double(stage.y)});
        engine::ImageBuffer frame(c.width, c.height);
        painter.paint(BitmapSurface(frame), viewport, Repaint::Full);

        // A red block in the middle: only its own pixels are repainted.
        auto middle = std::make_unique<engine::Shape>();
        middle->fillRect({300, 220, 40, 40}, 0xFF0000);
        driver.root().addOnTop(std::move(middle));
        const DeviceRect inner = painter.paint(BitmapSurface(frame), viewport, Repaint::Damaged);
        EXPECT_EQ(inner.intersected(stage), inner);

        // A block over the art's top left corner reaches the top and left
        // bars, whichever there are.
        auto corner = std::make_unique<engine::Shape>();
        corner->fillRect({corner0.x - 20, corner0.y - 20, 60, 60}, 0x0000FF);
        driver.root().addOnTop(std::move(corner));
        const DeviceRect edge = painter.paint(BitmapSurface(frame), viewport, Repaint::Damaged);
        EXPECT_EQ(edge.united(viewport.deviceArea()), viewport.deviceArea());
        const engine::Color blue = engine::Color::fromRgb24(0x0000FF);
        if (stage.x > 0) { // the whole left bar
            EXPECT_EQ(edge.x, 0);
            EXPECT_EQ(edge.bottom(), stage.bottom());
            EXPECT_EQ(frame.pixel(stage.x - 1, stage.y), blue);
        }
        if (stage.y > 0) { // the whole top bar
            EXPECT_EQ(edge.y, 0);
            EXPECT_EQ(edge.right(), viewport.deviceWidth());
            EXPECT_EQ(frame.pixel(stage.x, stage.y - 1), blue);
        }
        // Bars left as they were would still show the old edge here.
        expectBarsFollowTheArt(frame, viewport);
    }
}

TEST_F(FramePainterTest, NothingChangedPaintsNothing) {
    const StageViewport viewport(640, 480, driver.app().artwork());
    engine::ImageBuffer frame(640, 480);
    painter.paint(BitmapSurface(frame), viewport, Repaint::Full);
    // Only the app's damage since the full repaint counts, and there is none.
    EXPECT_TRUE(painter.paint(BitmapSurface(frame), viewport, Repaint::Damaged).empty());
}

TEST(FramePainter, RepaintingTheDamageGivesTheSameImageAsAFullRepaint) {
    // On one thread the images are the same to the bit; in bands (large
    // damage is drawn in bands) within the bands' rounding.
    for (const int threads : {1, FramePainter::kMaxThreads}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        platform::headless::HeadlessDriver driver = testsupport::driver();
        FramePainter painter(driver.app(), threads);
        painter.setBalancedBands(false);
        // A phone held upright: bars above and below, a scale that is not whole.
        const StageViewport viewport(1080, 2340, driver.app().artwork());
        engine::ImageBuffer incremental(1080, 2340);
        painter.paint(BitmapSurface(incremental), viewport, Repaint::Full);
        bool anyDamage = false;
        // Through the intro and into the home menu, one frame at a time.
        for (int frame = 0; frame < 45; ++frame) {
            driver.tick();
            const DeviceRect painted =
                painter.paint(BitmapSurface(incremental), viewport, Repaint::Damaged);
            anyDamage = anyDamage || !painted.empty();
            EXPECT_EQ(painted.intersected(viewport.deviceArea()), painted);
        }
        EXPECT_TRUE(anyDamage) << "the intro plays, so something must have been repainted";
        expectBarsFollowTheArt(incremental, viewport);
        engine::ImageBuffer full(1080, 2340);
        painter.paint(BitmapSurface(full), viewport, Repaint::Full);
        if (threads == 1)
            EXPECT_TRUE(samePixels(incremental, full));
        else
            expectBandedMatchesWhole(incremental, full);
    }
}

// A fill repaints the filled area's own pixels, not its bounding box, and
// the pixels come out as a full repaint draws them: a clip whose sides cut
// the picture's outlines must not change how they are anti-aliased (cairo
// samples such rows instead, up to 16 levels off). On the first picture,
// with and without the static layers, on one thread and in bands.
TEST(FramePainter, AFillRepaintsItsOwnPixelsAsAFullRepaintDoes) {
    const coloring::PictureEntry& e = coloring::pictureCatalogue().front();
    for (const bool layers : {false, true}) {
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(std::string(layers ? "layers" : "no layers") + ", threads " +
                         std::to_string(threads));
            platform::headless::HeadlessDriver driver = testsupport::driver();
            driver.root().playSequence(shell::kColoring, 1);
            testsupport::must(driver.settle());
            driver.root().showScreen(e.label);
            driver.root().pictureState(e.number).currentColor = "ff0000";
            // A scale that is not whole, and bars beside the stage.
            const StageViewport viewport(1100, 800, driver.app().artwork());
            FramePainter painter(driver.app(), threads), reference(driver.app(), 1);
            painter.setStaticLayers(layers);
            painter.setBalancedBands(false);
            reference.setStaticLayers(false);
            engine::ImageBuffer frame(1100, 800), full(1100, 800);
            for (int i = 0; i < 2; ++i)
                painter.paint(BitmapSurface(frame), viewport, Repaint::Full);
            for (std::size_t i = 0; i < e.areas.size(); ++i) {
                const std::string& area = e.areas[i];
                const engine::DisplayObject* target = driver.named(area);
                const std::optional<engine::Point> at = driver.tapPoint(area);
                ASSERT_TRUE(target && at) << area;
                // The area and the sparkle where the tap lands.
                const engine::Rect areaRect = target->localToStage().mapRect(target->localBounds());
                const double reach = effects::Sparkle::reachFor(areaRect);
                const DeviceRect bounds = viewport.deviceRect(
                    areaRect.united({at->x - reach, at->y - reach, 2 * reach, 2 * reach}));
                testsupport::must(driver.tap(area));
                const DeviceRect painted =
                    painter.paint(BitmapSurface(frame), viewport, Repaint::Damaged);
                // With the layers, what the tap changed is all that is drawn
                // from paths, so the repaint keeps to the damage itself.
                EXPECT_EQ(painter.keptToDamage(), layers) << area;
                reference.paint(BitmapSurface(full), viewport, Repaint::Snapshot);
                const Difference d = difference(frame, full);
                EXPECT_LE(d.maxLevel, 1) << area << ": " << d;
                EXPECT_FALSE(painted.empty()) << area;
                // A few pixels more hold the fringe; the last fill also
                // starts the confetti over the whole picture.
                if (i + 1 < e.areas.size()) {
                    EXPECT_EQ(painted.intersected(bounds.inflated(engine::Damage::kTile + 4)),
                              painted)
                        << area;
                }
                // The sparkle plays out before the next tap, as between a
                // child's taps.
                for (int t = 0; t < 100 && driver.app().wantsTicks(); ++t)
                    driver.app().tick();
                painter.paint(BitmapSurface(frame), viewport, Repaint::Damaged);
            }
        }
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
    platform::headless::HeadlessDriver driver = testsupport::driver();
    FramePainter painter(driver.app(), FramePainter::threadsForCores(1));
    const StageViewport viewport(2732, 2048, driver.app().artwork());
    engine::ImageBuffer frame(2732, 2048);
    const int before = processThreads();
    if (before < 0)
        GTEST_SKIP() << "no /proc/self/task to count threads in";
    painter.paint(BitmapSurface(frame), viewport, Repaint::Full);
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
    platform::headless::HeadlessDriver driver = testsupport::driver();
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
    const StageViewport viewport(c.width, c.height, driver.app().artwork());
    engine::ImageBuffer whole(c.width, c.height), banded(c.width, c.height);
    FramePainter one(driver.app(), 1), many(driver.app(), FramePainter::kMaxThreads);
    // Banded first: the drawing board's cache must come up to date before
    // the bands read it.
    many.paint(BitmapSurface(banded), viewport, Repaint::Full);
    one.paint(BitmapSurface(whole), viewport, Repaint::Full);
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
                      // Upright: bars above and below the bands.
                      BandCase{"HomeMenuUprightPhone", 1080, 2340, nullptr, false},
                      BandCase{"DrawingBoardUprightPhone", 1080, 2340, "draw_btn", true},
                      // Wide: bars at the sides of every band.
                      BandCase{"DrawingBoardWide", 1280, 800, "draw_btn", true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(FramePainterTest, OverlaysDrawOnTopWithinTheRepaintedRegion) {
    const StageViewport viewport(640, 480, driver.app().artwork());
    engine::ImageBuffer frame(640, 480);
    BoxOverlay overlay;
    painter.addOverlay(overlay);
    testsupport::must(driver.settle()); // a still screen: only the overlay changes from now on
    // Twice: the second paint builds the stage's bitmap, a repaint of the
    // whole frame, so the repaint below keeps to its damage.
    painter.paint(BitmapSurface(frame), viewport, Repaint::Full);
    painter.paint(BitmapSurface(frame), viewport, Repaint::Full);
    const engine::Color before = frame.pixel(300, 450);

    const DeviceRect damage{200, 440, 100, 40};
    overlay.box = {200, 440, 240, 40};
    overlay.pendingDamage = damage;
    EXPECT_EQ(painter.paint(BitmapSurface(frame), viewport, Repaint::Damaged), damage);
    EXPECT_EQ(frame.pixel(250, 450), engine::Color::fromRgb24(0xFF0000));
    EXPECT_EQ(frame.pixel(300, 450), before) << "drawing is clipped to the damaged region";
    EXPECT_TRUE(painter.paint(BitmapSurface(frame), viewport, Repaint::Damaged).empty());
}

} // namespace
} // namespace platform
