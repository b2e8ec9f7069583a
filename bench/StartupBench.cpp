// Start-up to the first drawn frame: decoding the embedded artwork, building
// the app, and painting frame 1 at a tablet-like 1280x960.

#include "FirstFrame.h"

#include <benchmark/benchmark.h>

namespace {

void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        std::optional<FirstFrame> first = startAndPaintFirstFrame(1280, 960);
        if (!first) {
            state.SkipWithError("the embedded artwork cannot run the app");
            return;
        }
        benchmark::DoNotOptimize(first->frame.data());
    }
    state.SetLabel("create + first frame at 1280x960");
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace
