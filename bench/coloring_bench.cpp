// The colouring book's taps: GetColor on the largest area of any picture
// (the sampling render costs most there), and the whole path from a tap on
// that area to the redrawn frame at 2732 x 2048 device pixels: the tap, the
// damage it reports and the repaint of only that region.

#include "DriverSteps.h"
#include "app/AppRoot.h"
#include "coloring/GetColor.h"
#include "coloring/PictureCatalogue.h"
#include "engine/display/HitTest.h"
#include "engine/gfx/ImageBuffer.h"
#include "platform/common/FramePainter.h"
#include "platform/common/StageViewport.h"
#include "platform/headless/HeadlessDriver.h"

#include <benchmark/benchmark.h>
#include <optional>
#include <string>
#include <utility>

namespace {

struct LargestArea {
    const coloring::PictureEntry* picture = nullptr;
    std::string area;
    double pixels = 0;
};

engine::Status openPicture(headless::HeadlessDriver& d, const coloring::PictureEntry& e) {
    engine::Status opened = benchsteps::settle(d);
    if (opened && d.currentSequence() == "home")
        opened = benchsteps::tapAndSettle(d, "color_btn");
    const std::string page = "pg" + std::to_string((e.number + 5) / 6);
    while (opened && d.currentLabel() != page)
        opened = benchsteps::tapAndSettle(d, "next_btn");
    if (opened)
        opened = benchsteps::tapAndSettle(d, e.thumbnail);
    return opened;
}

// The area whose sampling bitmap is the largest of all 42 pictures.
engine::Result<LargestArea> findLargestArea() {
    auto d = headless::HeadlessDriver::create();
    if (!d)
        return std::move(d).takeError();
    LargestArea best;
    for (const coloring::PictureEntry& e : coloring::pictureCatalogue()) {
        if (engine::Status opened = openPicture(*d, e); !opened)
            return std::move(opened).takeError();
        for (const std::string& name : e.areas) {
            const engine::DisplayObject* obj = d->named(name);
            const double pixels = double(int(obj->width())) * double(int(obj->height()));
            if (pixels > best.pixels)
                best = {&e, name, pixels};
        }
        if (engine::Status home = benchsteps::tapAndSettle(*d, "home2_btn"); !home)
            return std::move(home).takeError();
    }
    return best;
}

const engine::Result<LargestArea>& largestArea() {
    static const engine::Result<LargestArea> largest = findLargestArea();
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

engine::Result<Setup> openLargestArea() {
    const engine::Result<LargestArea>& largest = largestArea();
    if (!largest)
        return largest.error();
    auto driver = headless::HeadlessDriver::create();
    if (!driver)
        return std::move(driver).takeError();
    if (engine::Status opened = openPicture(*driver, *largest->picture); !opened)
        return std::move(opened).takeError();
    Setup s{std::move(driver).take(), nullptr, {}};
    s.area = s.driver.named(largest->area);
    const auto p = fillablePointNearBottom(s.driver, *s.area);
    if (!p)
        return engine::Error{largest->area + " has no fillable point"};
    s.point = *p;
    return s;
}

void BM_GetColorLargestArea(benchmark::State& state) {
    auto s = openLargestArea();
    if (!s) {
        state.SkipWithError(s.error().message.c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(coloring::GetColor(*s->area, s->point));
    state.SetLabel(largestArea()->area + " " + std::to_string(int(s->area->width())) + "x" +
                   std::to_string(int(s->area->height())));
}
BENCHMARK(BM_GetColorLargestArea)->Unit(benchmark::kMicrosecond);

void BM_TapToRedrawnFrame(benchmark::State& state) {
    auto s = openLargestArea();
    if (!s) {
        state.SkipWithError(s.error().message.c_str());
        return;
    }
    constexpr int kWidth = 2732, kHeight = 2048;
    app::App& app = s->driver.app();
    const platform::StageViewport viewport(kWidth, kHeight, app.stageWidth(), app.stageHeight());
    engine::ImageBuffer frame(kWidth, kHeight);
    platform::FramePainter painter(app);
    painter.paint(frame, viewport, platform::Repaint::Full);
    coloring::PictureState& picture = s->driver.root().pictureState(largestArea()->picture->number);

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
