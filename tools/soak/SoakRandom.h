#pragma once
// The soak's source of randomness: a 64-bit Mersenne Twister, whose sequence
// the standard fixes for a seed, with draws computed here rather than by the
// standard distributions (whose results differ between libraries), so a seed
// replays the same run everywhere.

#include <cstdint>
#include <random>

namespace soak {

class SoakRandom {
  public:
    explicit SoakRandom(std::uint64_t seed) : engine_(seed) {}

    // Uniform in [0, n), n >= 1.
    int below(int n) { return int(engine_() % std::uint64_t(n)); }
    // Uniform in [lo, hi].
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // Uniform in [0, 1).
    double unit() { return double(engine_() >> 11) * 0x1.0p-53; }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // True with probability p.
    bool chance(double p) { return unit() < p; }

  private:
    std::mt19937_64 engine_;
};

} // namespace soak
