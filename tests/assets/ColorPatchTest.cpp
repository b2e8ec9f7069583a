// The measuring tool of the artwork tests: it must count exactly the pixels
// of one colour inside a rectangle and find the middle of the widest part.

#include "assets/ColorPatch.h"

#include "engine/gfx/RenderBackend.h"

#include <gtest/gtest.h>

namespace {

using artwork_test::ColorPatch;

constexpr engine::Rgb24 kPaint = 0x3CB44B;

// A 40 x 20 white image with a 12 x 6 block of kPaint at (2, 2), a 5 x 5
// block of it at (30, 10), and a block of a colour one step away at (20, 2).
engine::ImageBuffer fixture() {
    engine::ImageBuffer image(40, 20);
    {
        const std::unique_ptr<engine::Renderer> r = engine::makeRenderer(image);
        r->clear({0, 0, 40, 20}, engine::Color::fromRgb24(0xFFFFFF));
        r->clear({2, 2, 12, 6}, engine::Color::fromRgb24(kPaint));
        r->clear({30, 10, 5, 5}, engine::Color::fromRgb24(kPaint));
        r->clear({20, 2, 6, 6}, engine::Color::fromRgb24(kPaint + 1));
    }
    return image;
}

TEST(ColorPatch, CountsExactlyTheColorInsideTheRectangle) {
    const engine::ImageBuffer image = fixture();
    struct Case {
        engine::Rect device;
        int count;
    } cases[] = {
        {{0, 0, 40, 20}, 12 * 6 + 5 * 5}, // the near colour is not counted
        {{0, 0, 8, 20}, 6 * 6},           // cut through the first block
        {{20, 0, 8, 20}, 0},
        {{32, 12, 100, 100}, 3 * 3}, // past the image's edge
        {{-50, -50, 10, 10}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorPatch(image, c.device, kPaint).pixelCount(), c.count)
            << c.device.x << "," << c.device.y << " " << c.device.w << "x" << c.device.h;
}

TEST(ColorPatch, DeepestPixelLiesInTheMiddleOfTheWidestPart) {
    const engine::ImageBuffer image = fixture();
    const auto deepest = ColorPatch(image, {0, 0, 40, 20}, kPaint).deepestPixel();
    ASSERT_TRUE(deepest.has_value());
    // The 12 x 6 block beats the 5 x 5 one; its middle rows are 4 and 5.
    EXPECT_GE(deepest->x, 4);
    EXPECT_LE(deepest->x, 11);
    EXPECT_GE(deepest->y, 4);
    EXPECT_LE(deepest->y, 5);
    EXPECT_DOUBLE_EQ(deepest->clearance, 3);

    // The rectangle's edge counts as the patch's edge.
    const auto cut = ColorPatch(image, {0, 0, 40, 3}, kPaint).deepestPixel();
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->y, 2);
    EXPECT_DOUBLE_EQ(cut->clearance, 1);

    EXPECT_FALSE(ColorPatch(image, {20, 0, 8, 20}, kPaint).deepestPixel().has_value());
}

} // namespace
