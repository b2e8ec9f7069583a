// Drawing display trees: placement, tints, opacity, and rendering one object
// alone for sampling, whole or pixel by pixel.
#include "engine/display/Render.h"

#include "Fixtures.h"
#include "engine/gfx/RenderBackend.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace testing_fixtures;

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};

ImageBuffer renderTree(const DisplayObject& root, int w, int h) {
    ImageBuffer buf(w, h);
    {
        const std::unique_ptr<Renderer> r = makeRenderer(buf);
        r->clear({0, 0, double(w), double(h)}, kWhite);
        renderObject(root, *r, {});
    }
    return buf;
}

TEST(RenderObject, DrawsChildrenInOrderWithTheirPlacements) {
    Container root;
    root.addChild(filledRect({0, 0, 10, 10}, kRed));
    auto& top = root.addChild(filledRect({0, 0, 4, 4}, kBlue));
    top.setTransform(Affine::translation(2, 2));
    const ImageBuffer img = renderTree(root, 12, 12);
    EXPECT_EQ(img.pixel(0, 0), kRed);
    EXPECT_EQ(img.pixel(3, 3), kBlue);
    EXPECT_EQ(img.pixel(5, 5), kBlue);
    EXPECT_EQ(img.pixel(6, 6), kRed);
    EXPECT_EQ(img.pixel(10, 10), kWhite);
}

TEST(RenderObject, ATintedContainerPaintsItsChildrenInTheTintWithTheirOwnAlpha) {
    Container root;
    auto& area = static_cast<Container&>(root.addChild(std::make_unique<Container>()));
    area.addChild(filledRect({0, 0, 5, 10}, kRed));
    area.addChild(filledRect({5, 0, 5, 10}, Color{0, 0, 255, 0}));    // invisible paint
    area.addChild(filledRect({0, 10, 10, 5}, Color{0, 255, 0, 128})); // half opaque
    area.setColorTransform(ColorTransform::fill(0x0000CE));
    const ImageBuffer img = renderTree(root, 10, 15);
    EXPECT_EQ(img.pixel(2, 5), (Color{0, 0, 0xCE, 255}));
    EXPECT_EQ(img.pixel(7, 5), kWhite);
    const Color half = img.pixel(5, 12);
    EXPECT_NEAR(half.r, 127, 1);
    EXPECT_NEAR(half.b, 230, 1); // 206 blended half and half with white
}

TEST(RenderObject, OpacityBlendsAndMultipliesDownTheTree) {
    Container root;
    auto& outer = static_cast<Container&>(root.addChild(std::make_unique<Container>()));
    outer.setOpacity(0.5);
    auto& shape = outer.addChild(filledRect({0, 0, 10, 10}, Color{0, 0, 0, 255}));
    const ImageBuffer half = renderTree(root, 10, 10);
    EXPECT_NEAR(half.pixel(5, 5).r, 128, 1);

    shape.setOpacity(0.5); // a quarter in all
    const ImageBuffer quarter = renderTree(root, 10, 10);
    EXPECT_NEAR(quarter.pixel(5, 5).r, 191, 1);

    outer.setOpacity(0); // a receiver's canvas: drawn as nothing at all
    EXPECT_EQ(renderTree(root, 10, 10).pixel(5, 5), kWhite);
}

TEST(RenderObject, InvisibleObjectsDrawNothing) {
    Container root;
    root.addChild(filledRect({0, 0, 10, 10}, kRed)).setVisible(false);
    EXPECT_EQ(renderTree(root, 10, 10).pixel(5, 5), kWhite);
}

TEST(RenderAlone, IgnoresTheObjectsOwnPlacementTintAndOpacityButNotItsChildrens) {
    Container area;
    area.setTransform(Affine::translation(100, 100) * Affine::scaling(3, 3));
    area.setColorTransform(ColorTransform::fill(0x00FF00));
    area.setOpacity(0.1);
    area.setVisible(false);
    area.addChild(filledRect({0, 0, 5, 5}, kRed));
    auto& tinted = area.addChild(filledRect({0, 0, 5, 5}, kRed));
    tinted.setTransform(Affine::translation(5, 0));
    tinted.setColorTransform(ColorTransform::fill(0x0000FF));

    const ImageBuffer img = renderAlone(area, 12, 6);
    EXPECT_EQ(img.width(), 12);
    EXPECT_EQ(img.height(), 6);
    EXPECT_EQ(img.pixel(2, 2), kRed);
    EXPECT_EQ(img.pixel(7, 2), kBlue);
    EXPECT_EQ(img.pixel(11, 2), kWhite);
    EXPECT_EQ(img.pixel(2, 5), kWhite);
}

// A tree with anti-aliased edges of every kind: a circle, a gradient circle
// and a tinted, rotated child.
std::unique_ptr<Container> edgeTree() {
    auto root = std::make_unique<Container>();
    root->addChild(filledCircle({8.3, 8.1}, 6.7, kRed));
    RadialGradient g;
    g.center = g.focal = {20, 8};
    g.radius = 7;
    g.stops = {{0, kBlue}, {0.6, Color{0, 200, 0, 200}}, {1, Color{255, 255, 0, 255}}};
    root->addChild(filledCircle({20, 8}, 6.2, g));
    auto& child = root->addChild(filledRect({0, 0, 6.5, 4.5}, Color{10, 20, 30, 180}));
    child.setTransform(Affine::translation(6.4, 16.2) * Affine::rotationDegrees(17));
    child.setColorTransform({0.5, 1, 1, 1, 100, 0, 40, 0});
    return root;
}

TEST(RenderAlonePixel, MatchesTheWholeRenderEverywhereIncludingEdges) {
    const auto root = edgeTree();
    // The second size cuts through the artwork, so the bitmap's own edges
    // clip it as well.
    for (auto [w, h] : {std::pair{28, 24}, std::pair{17, 13}}) {
        const ImageBuffer whole = renderAlone(*root, w, h);
        int edges = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Color c = whole.pixel(x, y);
                const Color p = renderAlonePixel(*root, x, y, w, h);
                // pixman steps a gradient along each span, so where the
                // gradient circle lies a channel may differ by one level;
                // solid fills and their soft edges match exactly.
                const bool inGradient = x >= 13 && x <= 27 && y <= 15;
                const int tolerance = inGradient ? 1 : 0;
                ASSERT_LE(std::abs(int(p.r) - int(c.r)), tolerance) << "at " << x << "," << y;
                ASSERT_LE(std::abs(int(p.g) - int(c.g)), tolerance) << "at " << x << "," << y;
                ASSERT_LE(std::abs(int(p.b) - int(c.b)), tolerance) << "at " << x << "," << y;
                ASSERT_LE(std::abs(int(p.a) - int(c.a)), tolerance) << "at " << x << "," << y;
                edges += c != kWhite && c != kRed;
            }
        EXPECT_GT(edges, 40); // the table really holds soft edges and gradients
    }
}

TEST(RenderAlonePixel, SamplesAtTheObjectsOwnTruncatedSize) {
    Container swatch;
    swatch.addChild(filledCircle({5.3, 3.65}, 5.3, kBlue)); // 10.6 x 7.3, so 10 x 7
    swatch.setTransform(Affine::translation(40, 40));
    const ImageBuffer whole = renderAlone(swatch, 10, 7);
    for (auto [x, y] : {std::pair{0, 3}, std::pair{9, 3}, std::pair{5, 6}, std::pair{5, 0},
                        std::pair{5, 3}, std::pair{1, 1}})
        EXPECT_EQ(renderAlonePixel(swatch, x, y), whole.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(renderAlonePixel(swatch, 10, 3), (Color{0, 0, 0, 0})); // past the width
    EXPECT_EQ(renderAlonePixel(swatch, 5, -1), (Color{0, 0, 0, 0}));
}

} // namespace
} // namespace engine
