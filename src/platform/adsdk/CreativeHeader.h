#pragma once
// A banner creative's PNG header, read and checked before any decoder sees
// the file: the signature, the IHDR chunk and the size it claims against the
// limits. The desktop's decoder makes the same checks itself; the browser,
// whose own decoder has no limits, calls this first.

#include "engine/base/Result.h"

#include <cstdint>
#include <span>

namespace platform::adsdk {

struct CreativeLimits {
    // Room for a 728 x 90 leaderboard at triple density.
    int maxWidth = 2400;
    int maxHeight = 600;
};

struct CreativeSize {
    int width = 0;
    int height = 0;
};

// The size the header gives, or why the creative cannot be used, in the
// desktop decoder's words.
engine::Result<CreativeSize> checkCreativeHeader(std::span<const std::uint8_t> bytes,
                                                 const CreativeLimits& limits);

} // namespace platform::adsdk
