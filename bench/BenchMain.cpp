// Benchmarks of the app's speed and memory: start-up, full redraws at phone
// and tablet pixel sizes, resident memory. Run build/benchmarks.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
