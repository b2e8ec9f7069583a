#include "engine/gfx/ImageBuffer.h"

#include <cstdint>
#include <cstring>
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

// Clearing rows of a bitmap mapped on its own (large) and of one from the
// heap (small): those rows read transparent, every other pixel stays.
TEST(ImageBuffer, ClearRowsClearsThoseRowsAlone) {
    for (const int width : {1500, 20}) {
        engine::ImageBuffer image(width, 300);
        std::memset(image.data(), 0x5A, std::size_t(image.stride()) * 300);
        image.clearRows(7, 250);
        image.clearRows(-5, 1);   // outside: nothing
        image.clearRows(290, 50); // clamped to the last rows
        for (int y = 0; y < 300; ++y) {
            const bool cleared = (y >= 7 && y < 257) || y >= 290;
            for (const int x : {0, width / 2, width - 1}) {
                std::uint32_t p = 0;
                std::memcpy(
                    &p, image.data() + std::ptrdiff_t(y) * image.stride() + std::ptrdiff_t(x) * 4,
                    4);
                ASSERT_EQ(p, cleared ? 0u : 0x5A5A5A5Au) << width << " wide, row " << y;
            }
        }
    }
}

} // namespace
