// Resident memory after start-up: the whole process (this benchmark binary
// included) once the app is built and its first frame painted at 2732x2048,
// read from VmRSS in /proc/self/status and reported as counters.

#include "app/App.h"
#include "engine/artwork/EmbeddedArtwork.h"
#include "engine/gfx/ImageBuffer.h"
#include "platform/common/FramePainter.h"
#include "platform/common/StageViewport.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>
#include <string>
#include <variant>

namespace {

// Resident set size in KiB; -1 when /proc is not there to say.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 20, '\n');
    }
    return -1;
}

void BM_ResidentMemoryAfterStart(benchmark::State& state) {
    const long before = residentKiB();
    long after = -1;
    for (auto _ : state) {
        auto created = app::App::create(engine::embeddedArtworkBytes());
        auto* app = std::get_if<std::unique_ptr<app::App>>(&created);
        if (!app) {
            state.SkipWithError("the embedded artwork cannot run the app");
            return;
        }
        const platform::StageViewport viewport(2732, 2048, (*app)->stageWidth(),
                                               (*app)->stageHeight());
        engine::ImageBuffer frame(viewport.deviceWidth(), viewport.deviceHeight());
        platform::FramePainter(**app).paint(frame, viewport, platform::Repaint::Full);
        after = residentKiB();
    }
    if (before < 0 || after < 0) {
        state.SkipWithError("/proc/self/status has no VmRSS");
        return;
    }
    state.counters["VmRSS_MiB"] = double(after) / 1024;
    state.counters["app_MiB"] = double(after - before) / 1024;
}
// Once: a second run would find the first one's pages still mapped.
BENCHMARK(BM_ResidentMemoryAfterStart)->Iterations(1);

} // namespace
