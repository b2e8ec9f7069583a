#pragma once
// How much memory a soak may hold. What the app keeps for good grows only
// with the strokes on the boards; everything else (frames' objects, bitmaps,
// caches) is replaced, not added to. So the resident set may not exceed what
// it was at the start by more than a fixed amount per stroke segment and a
// few bitmaps of the largest size seen: anything beyond grows with the
// number of events, which is a leak.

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

struct MemoryBudget {
    // A stroke segment's point, stored as two floats in a vector that may
    // double, plus its share of the cache and the runs; rounded up.
    static constexpr std::size_t kBytesPerSegment = 64;
    // The painted bitmap and a stroke cache for each board are each at most
    // as large as the largest bitmap; cairo's own surfaces and the painter's
    // bands take about as much again.
    static constexpr std::size_t kLargestBitmaps = 6;
    // The allocator's caches and the first use of code paths.
    static constexpr std::size_t kSlack = std::size_t(64) << 20;

    std::size_t baseline = 0;

    // The most the process may hold once the boards have held `peakSegments`
    // segments at once and the largest bitmap held `largestBitmapBytes`.
    std::size_t limit(std::size_t peakSegments, std::size_t largestBitmapBytes) const {
        return baseline + kBytesPerSegment * peakSegments + kLargestBitmaps * largestBitmapBytes +
               kSlack;
    }
};

} // namespace soak
