// Start-up to the first drawn frame: decoding the embedded artwork, building
// the app, and painting frame 1 at a tablet-like 1280x960.

#include "app/App.h"
#include "engine/artwork/EmbeddedArtwork.h"
#include "engine/gfx/ImageBuffer.h"
#include "platform/common/FramePainter.h"
#include "platform/common/StageViewport.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto created = app::App::create(engine::embeddedArtworkBytes());
        auto* app = std::get_if<std::unique_ptr<app::App>>(&created);
        if (!app) {
            state.SkipWithError("the embedded artwork cannot run the app");
            return;
        }
        const platform::StageViewport viewport(1280, 960, (*app)->stageWidth(),
                                               (*app)->stageHeight());
        engine::ImageBuffer frame(viewport.deviceWidth(), viewport.deviceHeight());
        platform::FramePainter painter(**app);
        benchmark::DoNotOptimize(painter.paint(frame, viewport, platform::Repaint::Full));
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetLabel("create + first frame at 1280x960");
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace
