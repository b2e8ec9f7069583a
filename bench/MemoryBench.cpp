// Resident memory after start-up: the whole process (this benchmark binary
// included) once the app is built and its first frame painted at 2732x2048,
// read from VmRSS in /proc/self/status and reported as counters.

#include "FirstFrame.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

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
        const std::optional<FirstFrame> first = startAndPaintFirstFrame(2732, 2048);
        if (!first) {
            state.SkipWithError("the embedded artwork cannot run the app");
            return;
        }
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
