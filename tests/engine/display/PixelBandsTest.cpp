// Overlapping rectangles rewritten as disjoint bands: the same pixels, each
// once, with spans that touch made one (cairo cuts a shape where two
// rectangles of a clip meet).

#include "engine/display/PixelBands.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

namespace engine {
namespace {

std::set<std::pair<int, int>> pixelsOf(const std::vector<Rect>& rects) {
    std::set<std::pair<int, int>> out;
    for (const Rect& r : rects)
        for (int y = int(std::floor(r.y)); y < int(std::ceil(r.bottom())); ++y)
            for (int x = int(std::floor(r.x)); x < int(std::ceil(r.right())); ++x)
                out.emplace(x, y);
    return out;
}

TEST(PixelBands, HoldTheSamePixelsEachOnce) {
    const std::vector<std::vector<Rect>> cases = {
        {},
        {{0, 0, 10, 10}},
        {{0, 0, 10, 10}, {5, 5, 10, 10}},              // overlapping
        {{0, 0, 10, 10}, {10, 0, 10, 10}},             // touching side by side
        {{0, 0, 10, 10}, {0, 10, 10, 10}},             // one below the other
        {{0, 0, 4, 4}, {8, 0, 4, 4}, {2, 2, 8, 1}},    // a bridge between two
        {{0.5, 0.25, 3, 3}, {-2, -2, 1, 1}},           // fractions, negatives
        {{0, 0, 10, 10}, {2, 2, 3, 3}, {20, 20, 0, 5}} // inside, empty
    };
    for (const std::vector<Rect>& rects : cases) {
        const std::vector<DeviceRect> bands = pixelBands(rects);
        std::vector<Rect> asRects;
        std::size_t area = 0;
        for (const DeviceRect& b : bands) {
            asRects.push_back(b.toRect());
            area += std::size_t(b.w) * std::size_t(b.h);
            // Spans in one band neither overlap nor touch.
            for (const DeviceRect& o : bands) {
                if (&o != &b && o.y < b.bottom() && b.y < o.bottom()) {
                    EXPECT_TRUE(o.right() < b.x || b.right() < o.x);
                }
            }
        }
        const auto pixels = pixelsOf(rects);
        EXPECT_EQ(pixelsOf(asRects), pixels);
        EXPECT_EQ(area, pixels.size()) << "each pixel once";
    }
}

TEST(PixelBands, RowsWithTheSameSpansAreOneBand) {
    const std::vector<DeviceRect> bands =
        pixelBands(std::vector<Rect>{{0, 0, 10, 4}, {0, 4, 10, 4}, {10, 0, 5, 8}});
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0], (DeviceRect{0, 0, 15, 8}));
}

} // namespace
} // namespace engine
