// The colouring book's taps: GetColor on the largest area of any picture
// (the sampling render costs most there), and the whole path from a tap on
// that area to the redrawn frame at 2732 x 2048 device pixels: the tap, the
// damage it reports and the repaint of only that region.

#include "app/AppRoot.h"
#include "coloring/GetColor.h"
#include "coloring/PictureCatalogue.h"
#include "engine/display/HitTest.h"
#include "engine/gfx/ImageBuffer.h"
#include "platform/common/FramePainter.h"
#include "platform/common/StageViewport.h"
#include "platform/headless/HeadlessDriver.h"

#include <benchmark/benchmark.h>
#include <exception>
#include <optional>
#include <string>

namespace {

struct LargestArea {
    const coloring::PictureEntry* picture = nullptr;
    std::string area;
    double pixels = 0;
};

void openPicture(headless::HeadlessDriver& d, const coloring::PictureEntry& e) {
    d.settle();
    if (d.currentSequence() == "home") {
        d.tap("color_btn");
        d.settle();
    }
    const std::string page = "pg" + std::to_string((e.number + 5) / 6);
    while (d.currentLabel() != page) {
        d.tap("next_btn");
        d.settle();
    }
    d.tap(e.thumbnail);
    d.settle();
}

// The area whose sampling bitmap is the largest of all 42 pictures.
LargestArea findLargestArea() {
    headless::HeadlessDriver d;
    LargestArea best;
    for (const coloring::PictureEntry& e : coloring::pictureCatalogue()) {
        openPicture(d, e);
        for (const std::string& name : e.areas) {
            const engine::DisplayObject* obj = d.named(name);
            const double pixels = double(int(obj->width())) * double(int(obj->height()));
            if (pixels > best.pixels)
                best = {&e, name, pixels};
        }
        d.tap("home2_btn");
        d.settle();
    }
    return best;
}

const LargestArea& largestArea() {
    static const LargestArea largest = findLargestArea();
    return largest;
}

// A stage point on the area that a tap fills, searched from the bottom row
// up: the sampling render of the last rows is the dearest.
std::optional<engine::Point> fillablePointNearBottom(const headless::HeadlessDriver& d,
                                                     const engine::DisplayObject& obj) {
    const engine::Rect b = obj.localToStage().mapRect(obj.localBounds());
    for (double fy = 0.95; fy > 0.05; fy -= 0.05) {
        for (double fx = 0.5; fx < 0.95; fx += 0.05) {
            const engine::Point p{b.x + b.w * fx, b.y + b.h * fy};
            if (engine::hitTest(d.root(), p) != &obj)
                continue;
            const auto c = coloring::GetColor(obj, p);
            if (c && *c != "0")
                return p;
        }
    }
    return std::nullopt;
}

struct Setup {
    headless::HeadlessDriver driver;
    engine::DisplayObject* area = nullptr;
    engine::Point point;
};

std::optional<Setup> openLargestArea(std::string& error) {
    try {
        const LargestArea& largest = largestArea();
        Setup s;
        openPicture(s.driver, *largest.picture);
        s.area = s.driver.named(largest.area);
        const auto p = fillablePointNearBottom(s.driver, *s.area);
        if (!p) {
            error = largest.area + " has no fillable point";
            return std::nullopt;
        }
        s.point = *p;
        return s;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

void BM_GetColorLargestArea(benchmark::State& state) {
    std::string error;
    auto s = openLargestArea(error);
    if (!s) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(coloring::GetColor(*s->area, s->point));
    state.SetLabel(largestArea().area + " " + std::to_string(int(s->area->width())) + "x" +
                   std::to_string(int(s->area->height())));
}
BENCHMARK(BM_GetColorLargestArea)->Unit(benchmark::kMicrosecond);

void BM_TapToRedrawnFrame(benchmark::State& state) {
    std::string error;
    auto s = openLargestArea(error);
    if (!s) {
        state.SkipWithError(error.c_str());
        return;
    }
    constexpr int kWidth = 2732, kHeight = 2048;
    app::App& app = s->driver.app();
    const platform::StageViewport viewport(kWidth, kHeight, app.stageWidth(), app.stageHeight());
    engine::ImageBuffer frame(kWidth, kHeight);
    platform::FramePainter painter(app);
    painter.paint(frame, viewport, platform::Repaint::Full);
    coloring::PictureState& picture = s->driver.root().pictureState(largestArea().picture->number);

    // Two colours in turn, so that every tap changes the fill.
    const std::string colours[] = {"ff0000", "50ff"};
    std::size_t n = 0;
    double repainted = 0;
    for (auto _ : state) {
        picture.currentColor = colours[n++ % 2];
        s->driver.tapAt(s->point);
        const platform::DeviceRect r = painter.paint(frame, viewport, platform::Repaint::Damaged);
        repainted += double(r.w) * double(r.h);
        benchmark::ClobberMemory();
    }
    state.counters["px repainted"] =
        benchmark::Counter(repainted, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TapToRedrawnFrame)->Unit(benchmark::kMillisecond);

} // namespace
