#pragma once
// How far apart two frames of the same size are: what the painter's
// exactness promises are checked by.

#include "engine/gfx/ImageBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace testsupport {

// The largest difference of one stored channel between two frames.
inline int maxLevel(const engine::ImageBuffer& a, const engine::ImageBuffer& b) {
    int level = 0;
    const std::size_t bytes = std::size_t(a.stride()) * std::size_t(a.height());
    for (std::size_t i = 0; i < bytes; ++i)
        level = std::max(level, std::abs(int(a.data()[i]) - int(b.data()[i])));
    return level;
}

} // namespace testsupport
