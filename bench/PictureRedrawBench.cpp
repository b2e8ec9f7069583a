// One full redraw of each of the 42 picture screens at 2732x2048 on one
// thread, the screen standing (painted twice before: the second paint
// builds what the painter keeps for it): the time reported is the mean over
// the pictures, the geomean_ms counter their geometric mean, and entry_ms
// the geometric mean of the first paint after entering a screen from its
// menu page (which has only what it shares with screens shown before). Each
// picture is left by its back control, as a child leaves it. Also the
// memory of the painter's bitmaps (all of them, and those the last screen
// uses), how the last screen was cut, and how many passes over the frame a
// standing redraw makes (pixels copied, composited, filled or drawn from
// paths over the stage's pixels: frame_passes their mean over the
// pictures, frame_passes_max the most).

#include "DriverSteps.h"
#include "app/AppRoot.h"
#include "coloring/PictureCatalogue.h"
#include "coloring/PictureScreenNames.h"
#include "engine/gfx/ImageBuffer.h"
#include "platform/common/BitmapSurface.h"
#include "platform/common/FramePainter.h"
#include "platform/common/StageViewport.h"
#include "platform/headless/HeadlessDriver.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <utility>

namespace {

double paintMs(platform::FramePainter& painter, engine::ImageBuffer& frame,
               const platform::StageViewport& viewport) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(
        painter.paint(platform::BitmapSurface(frame), viewport, platform::Repaint::Full));
    benchmark::ClobberMemory();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_FullRedrawPictureScreens(benchmark::State& state) {
    auto driver = platform::headless::HeadlessDriver::create();
    engine::Status opened = driver ? benchsteps::settle(*driver) : engine::Status{driver.error()};
    if (opened)
        opened = benchsteps::tapAndSettle(*driver, "color_btn");
    if (!opened) {
        state.SkipWithError(opened.error().message.c_str());
        return;
    }
    constexpr int kWidth = 2732, kHeight = 2048;
    app::App& app = driver->app();
    const platform::StageViewport viewport(kWidth, kHeight, app.artwork());
    engine::ImageBuffer frame(kWidth, kHeight);
    platform::FramePainter painter(app, 1);
    double logSum = 0, entryLogSum = 0, passes = 0, mostPasses = 0;
    long screens = 0;
    const double stagePixels = double(viewport.artArea().w) * double(viewport.artArea().h);
    for (auto _ : state) {
        double total = 0;
        for (const coloring::PictureEntry& e : coloring::pictureCatalogue()) {
            driver->root().showScreen(e.label);
            const double entry = paintMs(painter, frame, viewport);
            // The second paint builds what the screen keeps; the third uses it.
            paintMs(painter, frame, viewport);
            const double standing = paintMs(painter, frame, viewport);
            const double screenPasses =
                double(painter.staticLayers().pixelsRendered()) / stagePixels;
            passes += screenPasses;
            mostPasses = std::max(mostPasses, screenPasses);
            total += standing;
            logSum += std::log(standing);
            entryLogSum += std::log(entry);
            ++screens;
            // Left as a child leaves it, so the picture's own layers go with it.
            if (engine::Status left = benchsteps::tapAndSettle(*driver, coloring::kBackControl);
                !left) {
                state.SkipWithError(left.error().message.c_str());
                return;
            }
        }
        state.SetIterationTime(total / 1000 / double(coloring::pictureCatalogue().size()));
    }
    state.counters["geomean_ms"] = std::exp(logSum / double(screens));
    state.counters["entry_ms"] = std::exp(entryLogSum / double(screens));
    state.counters["frame_passes"] = passes / double(screens);
    state.counters["frame_passes_max"] = mostPasses;
    const engine::StaticLayers& layers = painter.staticLayers();
    state.counters["cache_MiB"] = double(layers.bytes()) / (1 << 20);
    state.counters["screen_MiB"] = double(layers.bytesInUse()) / (1 << 20);
    state.counters["builds"] = layers.builds();
    state.counters["cached_units"] = double(layers.cachedUnits());
    state.counters["live_units"] = double(layers.liveUnits());
}
BENCHMARK(BM_FullRedrawPictureScreens)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
