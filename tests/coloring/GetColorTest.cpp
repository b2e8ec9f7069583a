// Sampling an object alone, on small trees built in code.

#include "coloring/GetColor.h"

#include "coloring/ColorText.h"
#include "engine/display/Fixtures.h"
#include "engine/display/Render.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using namespace engine::testing_fixtures;
using engine::Color;
using engine::Container;
using engine::DisplayObject;
using engine::Point;
using engine::Rect;

constexpr engine::Rgb24 kDeepBlue = 0x0000CE;

// A root holding one clip placed at (x, y), the clip holding `content`.
struct Tree {
    Container root;
    Container* clip = nullptr;

    Tree(std::unique_ptr<DisplayObject> content, double x, double y) {
        auto c = std::make_unique<Container>();
        c->setTransform(engine::Affine::translation(x, y));
        c->addChild(std::move(content));
        clip = static_cast<Container*>(&root.addChild(std::move(c)));
    }
    std::optional<std::string> sampleLocal(Point local) const {
        return coloring::GetColor(*clip, clip->localToStage().apply(local));
    }
};

Color colorOf(const std::optional<std::string>& text) {
    return Color::fromRgb24(coloring::colorFromCurrent(text));
}

bool near(Color a, Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST(GetColor, OnePixelRenderEqualsTheWholeRender) {
    // Soft edges everywhere: a circle at a fractional place, a half
    // transparent child and a clip scaled and rotated in its parent.
    auto content = std::make_unique<Container>();
    content->addChild(filledCircle({17.3, 14.6}, 13.7, Color{200, 40, 90, 255}));
    auto& inner = content->addChild(filledRect({3.4, 20.2, 21.7, 9.3}, Color{20, 180, 60, 255}));
    inner.setOpacity(0.6);
    Tree tree(std::move(content), 40.4, 30.7);
    tree.clip->setTransform(engine::Affine::translation(40.4, 30.7) *
                            engine::Affine::rotationDegrees(12) *
                            engine::Affine::scaling(1.3, 1.3));

    const int w = static_cast<int>(tree.clip->width());
    const int h = static_cast<int>(tree.clip->height());
    ASSERT_GT(w, 30);
    ASSERT_GT(h, 30);
    const engine::ImageBuffer whole = engine::renderAlone(*tree.clip, w, h);
    int differing = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color expected = whole.pixel(x, y);
            if (engine::renderAlonePixel(*tree.clip, x, y, w, h) != expected)
                ++differing;
            if (x % 7 == 0 && y % 5 == 0) {
                EXPECT_EQ(tree.sampleLocal({x + 0.5, y + 0.5}),
                          coloring::toColorText(expected.rgb24()))
                    << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

struct PointCase {
    const char* what;
    Point local;
    const char* expected;
};

TEST(GetColor, PointerIsTruncatedTowardZeroAndOutsideReadsBlack) {
    // Artwork from x -3 to 30 and y 0 to 20: the bitmap is 33 x 20 and
    // covers local x 0 to 33.
    Tree left(filledRect({-3, 0, 33, 20}, Color::fromRgb24(kDeepBlue)), 100, 50);
    const PointCase leftCases[] = {
        {"inside", {5.5, 5.5}, "ce"},
        {"half a pixel left of the origin falls on column 0", {-0.5, 5.5}, "ce"},
        {"just under a pixel left", {-0.99, 5.5}, "ce"},
        {"one pixel left", {-1.0, 5.5}, "0"},
        {"artwork left of the origin", {-2.5, 5.5}, "0"},
        {"half a pixel above falls on row 0", {5.5, -0.5}, "ce"},
        {"one pixel above", {5.5, -1.0}, "0"},
        {"no artwork inside the bitmap is white", {31.5, 5.5}, "ffffff"},
        {"last row", {5.5, 19.5}, "ce"},
        {"one past the last row", {5.5, 20.0}, "0"},
    };
    for (const PointCase& c : leftCases)
        EXPECT_EQ(left.sampleLocal(c.local), std::string(c.expected)) << c.what;

    // Artwork 30.6 x 20.4: the bitmap is 30 x 20, so its last fraction of a
    // pixel on the right and at the bottom reads 0.
    Tree frac(filledRect({0, 0, 30.6, 20.4}, Color::fromRgb24(kDeepBlue)), 100.25, 50.75);
    const PointCase fracCases[] = {
        {"last column", {29.5, 5.5}, "ce"},
        {"past the truncated width", {30.3, 5.5}, "0"},
        {"past the truncated height", {5.5, 20.2}, "0"},
    };
    for (const PointCase& c : fracCases)
        EXPECT_EQ(frac.sampleLocal(c.local), std::string(c.expected)) << c.what;
}

TEST(GetColor, IgnoresTheObjectsOwnPlacementOpacityAndTint) {
    Tree tree(filledRect({0, 0, 30.6, 20.4}, Color::fromRgb24(kDeepBlue)), 100, 50);
    tree.clip->setColorTransform(engine::ColorTransform::fill(0x00FF00));
    tree.clip->setOpacity(0.3);
    tree.clip->setTransform(engine::Affine::translation(100, 50) * engine::Affine::scaling(2, 2));
    // The bitmap takes the scaled size (61 x 40) but the render is unscaled.
    EXPECT_EQ(tree.sampleLocal({5.5, 5.5}), "ce");
    EXPECT_EQ(tree.sampleLocal({40.5, 5.5}), "ffffff");
    EXPECT_EQ(tree.sampleLocal({5.5, 39.5}), "ffffff");
    EXPECT_EQ(tree.sampleLocal({5.5, 40.5}), "0");

    // Turned a quarter, the bitmap is 20 wide and 30 high in local units
    // that still run along the artwork: the placement is not corrected.
    tree.clip->setTransform(engine::Affine::translation(100, 50) *
                            engine::Affine::rotationDegrees(90));
    EXPECT_EQ(tree.sampleLocal({15.5, 5.5}), "ce");
    EXPECT_EQ(tree.sampleLocal({25.5, 5.5}), "0");
}

TEST(GetColor, ChildrenKeepTheirOwnSettingsAndNothingElseIsDrawn) {
    auto content = std::make_unique<Container>();
    content->addChild(filledRect({0, 0, 10, 10}, Color{255, 0, 0, 255})).setOpacity(0.5);
    content->addChild(filledRect({10, 0, 10, 10}, Color{255, 0, 0, 255}))
        .setColorTransform(engine::ColorTransform::fill(0x00FF00));
    content->addChild(filledRect({20, 0, 10, 10}, Color{255, 0, 0, 128}));
    content->addChild(filledRect({30, 0, 10, 10}, Color{0, 0, 0, 255}));
    content->addChild(filledRect({40, 0, 10, 10}, Color{0, 0, 0, 128}));
    content->addChild(filledRect({50, 0, 10, 10}, Color{1, 0, 0, 255}));
    Tree tree(std::move(content), 20, 20);
    // A black sibling over the object is no part of it.
    tree.root.addChild(filledRect({0, 0, 200, 200}, Color{0, 0, 0, 255}));

    EXPECT_PRED3(near, colorOf(tree.sampleLocal({5, 5})), (Color{255, 128, 128, 255}), 1);
    EXPECT_EQ(tree.sampleLocal({15, 5}), "ff00");
    // Partly transparent artwork blends with the white beneath.
    EXPECT_PRED3(near, colorOf(tree.sampleLocal({25, 5})), (Color{255, 127, 127, 255}), 1);
    // Only opaque, pure black reads "0".
    EXPECT_EQ(tree.sampleLocal({35, 5}), "0");
    EXPECT_PRED3(near, colorOf(tree.sampleLocal({45, 5})), (Color{127, 127, 127, 255}), 1);
    EXPECT_EQ(tree.sampleLocal({55, 5}), "10000");
}

TEST(GetColor, LessThanAPixelWideOrHighGivesNoSample) {
    struct SizeCase {
        const char* what;
        Rect artwork;
        double scale;
    };
    const SizeCase cases[] = {
        {"0.6 wide", {0, 0, 0.6, 20}, 1},
        {"0.9 high", {0, 0, 20, 0.9}, 1},
        {"scaled below a pixel", {0, 0, 20, 20}, 0.04},
        {"scaled to nothing", {0, 0, 20, 20}, 0},
    };
    for (const SizeCase& c : cases) {
        Tree tree(filledRect(c.artwork, Color{255, 0, 0, 255}), 10, 10);
        tree.clip->setTransform(engine::Affine::translation(10, 10) *
                                engine::Affine::scaling(c.scale, c.scale));
        EXPECT_EQ(coloring::GetColor(*tree.clip, {10.2, 10.2}), std::nullopt) << c.what;
    }
    Container empty;
    EXPECT_EQ(coloring::GetColor(empty, {0, 0}), std::nullopt);
    // One whole pixel is enough.
    Tree one(filledRect({0, 0, 1, 1}, Color{255, 0, 0, 255}), 10, 10);
    EXPECT_EQ(one.sampleLocal({0.5, 0.5}), "ff0000");
}

TEST(GetColor, OnlyTheWidthIsBoundByTheWidestBitmap) {
    // Only three rows are rendered, so an object far taller than any bitmap
    // can still be sampled; a width past it cannot be.
    const struct {
        const char* what;
        Rect artwork;
        Point local;
        std::optional<std::string> expected;
    } cases[] = {
        {"very tall, at its foot", {0, 0, 20, 100000}, {5.5, 99999.5}, "ce"},
        {"very tall, past its foot", {0, 0, 20, 100000}, {5.5, 100000.5}, "0"},
        {"as wide as the widest bitmap", {0, 0, 32767, 20}, {32766.5, 5.5}, "ce"},
        {"wider than the widest bitmap", {0, 0, 32768, 20}, {5.5, 5.5}, std::nullopt},
    };
    for (const auto& c : cases) {
        Tree tree(filledRect(c.artwork, Color::fromRgb24(kDeepBlue)), 10, 10);
        EXPECT_EQ(tree.sampleLocal(c.local), c.expected) << c.what;
    }
}

} // namespace
