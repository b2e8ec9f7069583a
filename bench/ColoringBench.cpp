// The colouring book's taps: GetColor on the largest area of any picture
// (the sampling render costs most there), and the whole path from a tap on
// that area to the redrawn frame at a tablet's 2732 x 2048 device pixels
// (and at 4096 x 3072, where the painter's cache must not fall off a
// cliff): the tap, the damage it reports and the repaint of only that
// region.

#include "LargestArea.h"
#include "app/AppRoot.h"
#include "coloring/GetColor.h"
#include "coloring/PictureCatalogue.h"
#include "engine/display/HitTest.h"
#include "engine/gfx/ImageBuffer.h"
#include "platform/common/BitmapSurface.h"
#include "platform/common/FramePainter.h"
#include "platform/common/StageViewport.h"
#include "platform/headless/HeadlessDriver.h"

#include <benchmark/benchmark.h>
#include <optional>
#include <string>
#include <utility>

namespace {

using benchcolor::largestArea;
using benchcolor::openLargestArea;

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
    const int kWidth = int(state.range(1)), kHeight = int(state.range(2));
    app::App& app = s->driver.app();
    const platform::StageViewport viewport(kWidth, kHeight, app.artwork());
    engine::ImageBuffer frame(kWidth, kHeight);
    const int threads = int(state.range(0));
    platform::FramePainter painter(app, threads > 0 ? threads
                                                    : platform::FramePainter::defaultThreads());
    // Standing: the painter has built what the screen keeps before the
    // first tap, so the time is a tap's alone.
    for (int i = 0; i < 3; ++i)
        painter.paint(platform::BitmapSurface(frame), viewport, platform::Repaint::Full);
    coloring::PictureState& picture = s->driver.root().pictureState(largestArea()->picture->number);

    // Two colours in turn, so that every tap changes the fill.
    const std::string colors[] = {"ff0000", "50ff"};
    std::size_t n = 0;
    double repainted = 0, damaged = 0, exact = 0;
    for (auto _ : state) {
        picture.currentColor = colors[n++ % 2];
        s->driver.tapAt(s->point);
        const platform::DeviceRect r =
            painter.paint(platform::BitmapSurface(frame), viewport, platform::Repaint::Damaged);
        repainted += double(r.w) * double(r.h);
        exact += painter.keptToDamage() ? 1 : 0;
        damaged += painter.damagedPixels();
        benchmark::ClobberMemory();
        // The fill's sparkle plays out between taps, as it does between a
        // child's taps, so sparkles never pile up.
        state.PauseTiming();
        for (int i = 0; i < 100 && app.wantsTicks(); ++i)
            app.tick();
        painter.paint(platform::BitmapSurface(frame), viewport, platform::Repaint::Damaged);
        state.ResumeTiming();
    }
    state.counters["px repainted"] =
        benchmark::Counter(repainted, benchmark::Counter::kAvgIterations);
    // What the damage held within that rectangle.
    state.counters["px damaged"] = benchmark::Counter(damaged, benchmark::Counter::kAvgIterations);
    // The share of taps repainted on their damage's own pixels rather than
    // across the stage's whole rows.
    state.counters["own_pixels"] = benchmark::Counter(exact, benchmark::Counter::kAvgIterations);
}
// The arguments are the painter's threads (1 times the work alone, 0 the
// machine's default) and the device's size.
BENCHMARK(BM_TapToRedrawnFrame)
    ->Args({1, 2732, 2048})
    ->Args({1, 4096, 3072})
    ->Args({0, 2732, 2048})
    ->Unit(benchmark::kMillisecond);

} // namespace
