#pragma once
// How much memory a soak may hold. What the app keeps for good grows only
// with the strokes on the boards; everything else (frames' objects, bitmaps,
// caches) is replaced, not added to. So the resident set may exceed what it
// was at the start only by a fixed amount per stroke segment and a few
// bitmaps of the largest size seen; and once the run has warmed up (every
// kind of screen and bitmap met), it may grow only by what new strokes and
// larger bitmaps account for. Anything beyond grows with the number of
// events, which is a leak.

#include <cstddef>
#include <optional>

namespace app {
class AppRoot;
}

namespace soak {

// The resident set of this process (VmRSS in /proc/self/status); nothing
// where that cannot be read.
std::optional<std::size_t> residentBytes();

// The stroke segments the two boards hold now.
std::size_t segmentsAlive(const app::AppRoot& root);
// The bytes of the two boards' stroke caches now.
std::size_t strokeCacheBytes(const app::AppRoot& root);

// What the budget depends on at one moment of a run.
struct MemoryUse {
    std::size_t resident = 0;
    std::size_t peakSegments = 0;  // the most segments the boards held at once
    std::size_t largestBitmap = 0; // bytes of the largest painted bitmap
    std::size_t largestCaches = 0; // the most bytes the boards' stroke caches held
};

class MemoryBudget {
  public:
    // A stroke segment's point, stored as two floats in a vector that may
    // double, plus its share of the runs; rounded up.
    static constexpr std::size_t kBytesPerSegment = 64;
    // The painted bitmap and the scratch surfaces of a repaint.
    static constexpr std::size_t kLargestBitmaps = 3;
    // The allocator's caches and the first use of code paths.
    static constexpr std::size_t kSlack = std::size_t(32) << 20;
    // What the allocator may still gather after the warm-up.
    static constexpr std::size_t kWarmSlack = std::size_t(24) << 20;
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer's shadow memory is a multiple of all memory ever
    // touched, so the resident set says nothing about what the app holds.
    static constexpr bool kChecked = false;
#else
    static constexpr bool kChecked = true;
#endif
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's shadow memory, redzones and quarantine, and its
    // allocator, which reuses freed blocks only for requests of their size.
    static constexpr std::size_t kSanitizerSlack = std::size_t(96) << 20;
    static constexpr std::size_t kSanitizerWarmSlack = std::size_t(64) << 20;
#else
    static constexpr std::size_t kSanitizerSlack = 0;
    static constexpr std::size_t kSanitizerWarmSlack = 0;
#endif

    explicit MemoryBudget(std::size_t baseline) : baseline_(baseline) {}

    // From now on, growth is measured from `now` as well.
    void warmedUp(const MemoryUse& now) {
        warm_ = now;
    }
    bool warm() const {
        return warm_.has_value();
    }
    std::size_t baseline() const {
        return baseline_;
    }

    // The most the process may hold at `now`.
    std::size_t limit(const MemoryUse& now) const;

  private:
    std::size_t baseline_;
    std::optional<MemoryUse> warm_;
};

} // namespace soak
