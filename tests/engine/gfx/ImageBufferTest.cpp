#include "engine/gfx/ImageBuffer.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

// A backend's mirror of a bitmap is keyed on its id: a new buffer must never
// take an id already seen, even where it reuses the freed one's memory and
// size, and the id must travel with the pixels.
TEST(ImageBuffer, IdsNameThePixelsNotTheMemory) {
    std::uint64_t first = 0;
    {
        engine::ImageBuffer a(16, 16);
        first = a.id();
        EXPECT_NE(first, 0u);
    }
    engine::ImageBuffer again(16, 16);
    EXPECT_NE(again.id(), first);

    const std::uint64_t id = again.id();
    engine::ImageBuffer moved(std::move(again));
    EXPECT_EQ(moved.id(), id);
    EXPECT_EQ(again.id(), 0u); // NOLINT(bugprone-use-after-move): moved-from reads empty

    engine::ImageBuffer other(4, 4);
    const std::uint64_t otherId = other.id();
    other = std::move(moved);
    EXPECT_EQ(other.id(), id);
    EXPECT_EQ(moved.id(), otherId); // NOLINT(bugprone-use-after-move): swapped

    EXPECT_EQ(engine::ImageBuffer(0, 5).id(), 0u);
    EXPECT_EQ(engine::ImageBuffer(engine::ImageBuffer::kMaxSide + 1, 1).id(), 0u);
}

} // namespace
