// Every colourable area of all 42 pictures tapped at 2732x2048, each beside
// its peer: a plain scanline flood fill (ScanlineFill.h) of the same
// region of the frame, from the same device pixel. Per area, the tap's time
// (the tap, its damage and the repaint) over the fill's, as a geometric
// mean over all areas and for the largest one (LargestArea.h), and of the
// tap the part before the repaint (input_ms). Each area is
// tapped twice in two colours, the sparkle played out between taps, as a
// child's taps come. A second run times the repaint's parts.

#include "LargestArea.h"
#include "ScanlineFill.h"
#include "TimedSurface.h"
#include "app/AppRoot.h"
#include "engine/gfx/ImageBuffer.h"
#include "platform/common/BitmapSurface.h"
#include "platform/common/FramePainter.h"
#include "platform/common/StageViewport.h"
#include "platform/headless/HeadlessDriver.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int kWidth = 2732, kHeight = 2048;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Totals {
    double logTap = 0, logFill = 0, logRatio = 0, logInput = 0;
    int areas = 0, skipped = 0;
    double largestTap = 0, largestFill = 0, largestInput = 0;
    // Arithmetic sums over every tap, for the probed run: its parts add up.
    int taps = 0;
    double sumInput = 0, sumRepaint = 0;
    benchtimed::Parts parts;
    double sumOutsideStage = 0;
};

// Taps every area of every picture twice, each beside its flood fill; with
// `probed`, through a TimedSurface, so the repaint's parts are known too.
engine::Status tapEveryArea(Totals& t, bool probed) {
    const auto& largest = benchcolor::largestArea();
    auto created = platform::headless::HeadlessDriver::create();
    if (!created)
        return std::move(created).takeError();
    if (!largest)
        return largest.error();
    platform::headless::HeadlessDriver& d = *created;
    app::App& app = d.app();
    const platform::StageViewport viewport(kWidth, kHeight, app.stageWidth(), app.stageHeight());
    engine::ImageBuffer frame(kWidth, kHeight), scratch(kWidth, kHeight);
    const std::size_t frameBytes = std::size_t(frame.stride()) * kHeight;
    platform::FramePainter painter(app);
    benchtimed::Parts parts;
    const auto repaint = [&](platform::Repaint mode) {
        if (probed)
            return painter.paint(benchtimed::TimedSurface(frame, parts), viewport, mode);
        return painter.paint(platform::BitmapSurface(frame), viewport, mode);
    };
    const std::string colors[] = {"ff0000", "50ff"};
    const std::uint32_t peerColors[] = {0xFFFF0000u, 0xFF0050FFu};
    for (const coloring::PictureEntry& e : coloring::pictureCatalogue()) {
        if (engine::Status opened = benchcolor::openPicture(d, e); !opened)
            return opened;
        // Standing: the painter has built what the screen keeps.
        for (int i = 0; i < 3; ++i)
            repaint(platform::Repaint::Full);
        coloring::PictureState& picture = d.root().pictureState(e.number);
        for (const std::string& name : e.areas) {
            const engine::DisplayObject* area = d.named(name);
            const auto point = area ? benchcolor::fillablePointNearBottom(d, *area)
                                    : std::optional<engine::Point>{};
            if (!point) {
                ++t.skipped;
                continue;
            }
            const engine::Point seed = viewport.stageToDevice().apply(*point);
            double tap = 0, fill = 0, input = 0;
            for (int n = 0; n < 2; ++n) {
                std::memcpy(scratch.data(), frame.data(), frameBytes);
                Clock::time_point start = Clock::now();
                benchmark::DoNotOptimize(benchfill::scanlineFill(
                    scratch, int(std::floor(seed.x)), int(std::floor(seed.y)), peerColors[n]));
                benchmark::ClobberMemory();
                fill += msSince(start);

                parts = {};
                start = Clock::now();
                picture.currentColor = colors[n];
                d.tapAt(*point);
                const double inputMs = msSince(start);
                benchmark::DoNotOptimize(repaint(platform::Repaint::Damaged));
                benchmark::ClobberMemory();
                const double tapMs = msSince(start);
                input += inputMs;
                tap += tapMs;
                ++t.taps;
                t.sumInput += inputMs;
                t.sumRepaint += tapMs - inputMs;
                t.sumOutsideStage += tapMs - inputMs - parts.stage * 1e3;
                t.parts.paths += parts.paths;
                t.parts.forms += parts.forms;
                t.parts.composite += parts.composite;
                t.parts.fill += parts.fill;
                t.parts.clip += parts.clip;
                t.parts.stage += parts.stage;
                for (int i = 0; i < 100 && app.wantsTicks(); ++i) {
                    app.tick();
                    repaint(platform::Repaint::Damaged);
                }
            }
            t.logTap += std::log(tap / 2);
            t.logFill += std::log(fill / 2);
            t.logInput += std::log(input / 2);
            t.logRatio += std::log(tap / fill);
            ++t.areas;
            if (&e == largest->picture && name == largest->area) {
                t.largestTap = tap / 2;
                t.largestFill = fill / 2;
                t.largestInput = input / 2;
            }
        }
        if (engine::Status left = benchsteps::tapAndSettle(d, "home2_btn"); !left)
            return left;
    }
    return {};
}

void BM_TapBesideScanlineFillEveryArea(benchmark::State& state) {
    Totals t;
    for (auto _ : state) {
        t = {};
        if (engine::Status run = tapEveryArea(t, false); !run) {
            state.SkipWithError(run.error().message.c_str());
            return;
        }
    }
    state.counters["areas"] = t.areas;
    state.counters["areas_skipped"] = t.skipped;
    state.counters["geomean_tap_ms"] = std::exp(t.logTap / t.areas);
    state.counters["geomean_input_ms"] = std::exp(t.logInput / t.areas);
    state.counters["geomean_fill_ms"] = std::exp(t.logFill / t.areas);
    state.counters["geomean_tap/fill"] = std::exp(t.logRatio / t.areas);
    state.counters["largest_tap_ms"] = t.largestTap;
    state.counters["largest_input_ms"] = t.largestInput;
    state.counters["largest_fill_ms"] = t.largestFill;
    state.counters["largest_tap/fill"] = t.largestFill > 0 ? t.largestTap / t.largestFill : 0;
    state.SetLabel(benchcolor::largestArea()->area);
}
BENCHMARK(BM_TapBesideScanlineFillEveryArea)->Iterations(1)->Unit(benchmark::kSecond);

// The same taps, each repaint timed by its parts (TimedSurface.h): the mean
// over every tap, in ms, of the input, the repaint, and of the repaint what
// the stage's drawing calls took by kind, the cache's own work between them
// (stage_other_ms) and the painter's outside the stage (damage, plan and
// bars: painter_other_ms). The probe's clock reads make the repaint a little
// dearer than in the bench above.
void BM_TapRepaintParts(benchmark::State& state) {
    Totals t;
    for (auto _ : state) {
        t = {};
        if (engine::Status run = tapEveryArea(t, true); !run) {
            state.SkipWithError(run.error().message.c_str());
            return;
        }
    }
    const double n = std::max(t.taps, 1);
    const benchtimed::Parts& p = t.parts;
    state.counters["taps"] = t.taps;
    state.counters["input_ms"] = t.sumInput / n;
    state.counters["repaint_ms"] = t.sumRepaint / n;
    state.counters["paths_ms"] = p.paths * 1e3 / n;
    state.counters["forms_ms"] = p.forms * 1e3 / n;
    state.counters["composite_ms"] = p.composite * 1e3 / n;
    state.counters["fill_ms"] = p.fill * 1e3 / n;
    state.counters["clip_ms"] = p.clip * 1e3 / n;
    state.counters["stage_other_ms"] = (p.stage - p.calls()) * 1e3 / n;
    state.counters["painter_other_ms"] = t.sumOutsideStage / n;
}
BENCHMARK(BM_TapRepaintParts)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
