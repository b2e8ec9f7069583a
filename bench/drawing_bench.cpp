// The drawing board as a drawing grows: what it costs to append one segment
// and show it (the pointer move, then the frame repainted from its damage)
// with 10, 10 000 and 100 000 segments already drawn, at 2732x2048 device
// pixels. The cost must stay flat: each segment is rasterised once into the
// stroke layer's cache. Also the bytes each stored segment takes.

#include "DriverSteps.h"
#include "app/AppRoot.h"
#include "drawing/DrawingBoard.h"
#include "engine/gfx/ImageBuffer.h"
#include "platform/common/FramePainter.h"
#include "platform/common/StageViewport.h"
#include "platform/headless/HeadlessDriver.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <utility>

namespace {

// A finger scribbling over the canvas: a Lissajous figure walked in steps of
// a few stage units, as pointer moves arrive on a touch screen.
engine::Point scribblePoint(long i) {
    const double t = static_cast<double>(i) * 0.004;
    return {314.7 + 200 * std::sin(3 * t), 200 + 170 * std::sin(4 * t + 0.5)};
}

engine::Result<headless::HeadlessDriver> openBoard() {
    auto driver = headless::HeadlessDriver::create();
    if (!driver)
        return driver;
    engine::Status opened = benchsteps::settle(*driver);
    if (opened)
        opened = benchsteps::tapAndSettle(*driver, "draw_btn");
    if (!opened)
        return std::move(opened).takeError();
    return driver;
}

void BM_AppendAndShowSegment(benchmark::State& state) {
    auto driver = openBoard();
    if (!driver) {
        state.SkipWithError(driver.error().message.c_str());
        return;
    }
    const long drawn = static_cast<long>(state.range(0));
    constexpr int kWidth = 2732, kHeight = 2048;
    const platform::StageViewport viewport(kWidth, kHeight, driver->app().stageWidth(),
                                           driver->app().stageHeight());
    engine::ImageBuffer frame(kWidth, kHeight);
    platform::FramePainter painter(driver->app());

    long i = 0;
    driver->press(scribblePoint(i));
    for (++i; i <= drawn; ++i)
        driver->move(scribblePoint(i));
    painter.paint(frame, viewport, platform::Repaint::Full);

    for (auto _ : state) {
        driver->move(scribblePoint(i++));
        benchmark::DoNotOptimize(painter.paint(frame, viewport, platform::Repaint::Damaged));
        benchmark::ClobberMemory();
    }

    const drawing::StrokeLayer& layer = *driver->root().drawBoard().Drawing_sh;
    const auto segments = static_cast<double>(layer.strokes().segmentCount());
    state.counters["segments"] = segments;
    state.counters["bytes/segment"] = static_cast<double>(layer.strokes().storedBytes()) / segments;
    state.counters["cache_MB"] = static_cast<double>(layer.cache().bitmapBytes()) / 1e6;
    state.counters["replays"] = layer.cache().rebuildCount();
}

BENCHMARK(BM_AppendAndShowSegment)
    ->ArgName("drawn")
    ->Arg(10)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
