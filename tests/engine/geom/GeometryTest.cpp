// Value types of geom/ and the paint helpers: colour transforms, affine
// transforms, path bounds and flattening, painted bounds.
#include "engine/geom/Geometry.h"

#include "engine/geom/Color.h"
#include "engine/gfx/Paint.h"
#include "engine/gfx/Path.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ColorTransform, AppliesMultiplierAndOffsetPerChannelAndClamps) {
    const ColorTransform ct{0.5, 2, 1, 1, 10, 0, -300, 0};
    EXPECT_EQ(ct.apply({100, 200, 50, 77}), (Color{60, 255, 0, 77}));
    EXPECT_EQ(ColorTransform{}.apply({1, 2, 3, 4}), (Color{1, 2, 3, 4}));
}

TEST(ColorTransform, FillPaintsTheColorAndKeepsOwnAlpha) {
    const ColorTransform fill = ColorTransform::fill(0x0000CE);
    EXPECT_EQ(fill.apply({255, 255, 255, 255}), (Color{0, 0, 0xCE, 255}));
    EXPECT_EQ(fill.apply({0, 0, 0, 40}), (Color{0, 0, 0xCE, 40}));
}

TEST(ColorTransform, ConcatAppliesInnerFirst) {
    const ColorTransform outer{0.5, 1, 1, 0.5, 20, 0, 0, 0};
    const ColorTransform inner = ColorTransform::fill(0xFF0000);
    const Color c{10, 20, 30, 200};
    const ColorTransform both = outer.concat(inner);
    // Equal to applying one after the other, up to rounding of the middle step.
    const Color stepwise = outer.apply(inner.apply(c));
    const Color once = both.apply(c);
    EXPECT_EQ(once, stepwise);
    EXPECT_EQ(once, (Color{148, 0, 0, 100}));
}

TEST(Affine, InverseUndoesTheTransform) {
    const Affine m =
        Affine::translation(5, -3) * Affine::rotationDegrees(30) * Affine::scaling(2, 0.5);
    const Point p{7, 11};
    const Point back = m.inverted().apply(m.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-9);
    EXPECT_NEAR(back.y, p.y, 1e-9);
    EXPECT_EQ(Affine::scaling(0, 1).inverted(), Affine{});
}

TEST(Affine, MapRectGivesTheBoundingBoxOfTheCorners) {
    EXPECT_EQ((Affine::translation(10, 20) * Affine::scaling(2, 3)).mapRect({1, 1, 4, 5}),
              (Rect{12, 23, 8, 15}));
    const Rect r = Affine::rotationDegrees(90).mapRect({0, 0, 10, 20});
    EXPECT_NEAR(r.x, -20, 1e-9);
    EXPECT_NEAR(r.y, 0, 1e-9);
    EXPECT_NEAR(r.w, 20, 1e-9);
    EXPECT_NEAR(r.h, 10, 1e-9);
}

// The rectangle in real units and in whole pixels is one template: both
// unite, intersect and treat an empty rectangle alike.
template <class R> class Rectangles : public ::testing::Test {};
using RectKinds = ::testing::Types<Rect, DeviceRect>;
TYPED_TEST_SUITE(Rectangles, RectKinds);

TYPED_TEST(Rectangles, UniteIntersectAndIgnoreTheEmpty) {
    using R = TypeParam;
    const R a{0, 0, 10, 10}, b{5, 6, 10, 10}, empty{3, 3, 0, 7};
    EXPECT_EQ(a.united(b), (R{0, 0, 15, 16}));
    EXPECT_EQ(a.intersected(b), (R{5, 6, 5, 4}));
    EXPECT_EQ(a.united(empty), a) << "an empty rectangle adds nothing, wherever it is";
    EXPECT_EQ(empty.united(b), b);
    EXPECT_TRUE(a.intersected(R{10, 0, 5, 5}).empty()) << "touching edges share no pixel";
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(a.inflated(2), (R{-2, -2, 14, 14}));
    EXPECT_TRUE(a.contains({9.5, 0}));
    EXPECT_FALSE(a.contains({10, 5}));
    EXPECT_EQ(b.toRect(), (Rect{5, 6, 10, 10}));
}

TEST(Path, BoundsOfACurveAreTightNotTheControlPolygon) {
    Path p;
    p.moveTo({0, 0});
    p.cubicTo({0, 100}, {100, 100}, {100, 0}); // peaks at y = 75
    const Rect b = p.bounds();
    EXPECT_NEAR(b.x, 0, 1e-9);
    EXPECT_NEAR(b.y, 0, 1e-9);
    EXPECT_NEAR(b.w, 100, 1e-9);
    EXPECT_NEAR(b.h, 75, 1e-9);
}

TEST(Path, BoundsIgnoreAMoveToThatDrawsNothing) {
    Path p;
    p.moveTo({-50, -50});
    p.moveTo({1, 2});
    p.lineTo({3, 2});
    p.moveTo({100, 100});
    EXPECT_EQ(p.bounds(), (Rect{1, 2, 2, 0}));
    EXPECT_EQ(Path{}.bounds(), Rect{});
}

TEST(Path, SegmentsHandEachVerbItsOwnPoints) {
    Path p;
    p.moveTo({1, 2});
    p.cubicTo({3, 4}, {5, 6}, {7, 8});
    p.close();
    p.lineTo({9, 10});
    std::vector<PathVerb> verbs;
    std::vector<Point> points;
    for (const PathSegment& s : p.segments()) {
        verbs.push_back(s.verb);
        points.insert(points.end(), s.points.begin(), s.points.end());
        EXPECT_EQ(s.points.size(), pointCount(s.verb));
    }
    EXPECT_EQ(verbs, p.verbs());
    EXPECT_EQ(points, p.points());
}

TEST(Path, VersionNamesTheGeometryForACache) {
    EXPECT_EQ(Path{}.version(), 0u);
    Path a;
    a.moveTo({0, 0});
    a.lineTo({5, 0});
    const Path copy = a;
    EXPECT_EQ(copy.version(), a.version()) << "a copy is the same geometry";
    Path b;
    b.moveTo({0, 0});
    b.lineTo({5, 0});
    EXPECT_EQ(a, b) << "equal geometry compares equal whatever the versions";
    EXPECT_NE(a.version(), b.version());
    const std::uint64_t before = a.version();
    a.lineTo({5, 5});
    EXPECT_NE(a.version(), before);
    EXPECT_NE(a.version(), b.version());
    EXPECT_EQ(copy.version(), before) << "editing a path leaves its copies alone";
    Path moved = std::move(a);
    EXPECT_NE(moved.version(), before);
    EXPECT_TRUE(a.empty()); // NOLINT(bugprone-use-after-move): moved-from is defined
    EXPECT_EQ(a.version(), 0u);
}

TEST(Path, FlattenSplitsSubpathsAndRepeatsTheStartOfClosedOnes) {
    Path p;
    p.moveTo({0, 0});
    p.lineTo({10, 0});
    p.lineTo({10, 10});
    p.close();
    p.lineTo({0, 10}); // after close: a new subpath from the start point
    p.moveTo({5, 5});
    p.cubicTo({5, 10}, {10, 10}, {10, 5});
    const auto lines = p.flatten(0.01);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].closed);
    EXPECT_EQ(lines[0].points, (std::vector<Point>{{0, 0}, {10, 0}, {10, 10}, {0, 0}}));
    EXPECT_EQ(lines[1].points, (std::vector<Point>{{0, 0}, {0, 10}}));
    EXPECT_FALSE(lines[2].closed);
    EXPECT_GT(lines[2].points.size(), 8u);
    EXPECT_EQ(lines[2].points.back(), (Point{10, 5}));
    // Every flattened point lies on the curve's side: between y 5 and 8.75.
    for (Point q : lines[2].points) {
        EXPECT_GE(q.y, 5 - 1e-9);
        EXPECT_LE(q.y, 8.75 + 1e-9);
    }
}

TEST(Paint, TransformedAppliesToSolidColorsAndEveryGradientStop) {
    const ColorTransform tint = ColorTransform::fill(0x00FF00);
    EXPECT_EQ(transformed(Color{1, 2, 3, 99}, tint), Paint(Color{0, 255, 0, 99}));
    EXPECT_TRUE(isNone(transformed(Paint{}, tint)));

    LinearGradient g;
    g.stops = {{0, {255, 0, 0, 255}}, {1, {0, 0, 255, 10}}};
    const auto out = std::get<LinearGradient>(transformed(g, tint));
    ASSERT_EQ(out.stops.size(), 2u);
    EXPECT_EQ(out.stops[0].color, (Color{0, 255, 0, 255}));
    EXPECT_EQ(out.stops[1].color, (Color{0, 255, 0, 10}));

    RadialGradient r;
    r.stops = {{0.5, {9, 9, 9, 9}}};
    EXPECT_EQ(std::get<RadialGradient>(transformed(r, tint)).stops[0].color, (Color{0, 255, 0, 9}));
}

ShapeItem lineItem(LineCap cap, LineJoin join, bool filled) {
    ShapeItem item;
    item.path.moveTo({0, 10});
    item.path.lineTo({20, 10});
    item.stroke = Color{};
    item.strokeStyle = {4, cap, join, 3};
    if (filled)
        item.fill = Color{};
    return item;
}

TEST(Paint, PaintedBoundsReachAsFarAsTheStrokeCanPaint) {
    struct Case {
        LineCap cap;
        LineJoin join;
        double reach; // in half widths
    };
    const Case cases[] = {{LineCap::Round, LineJoin::Round, 1},
                          {LineCap::Butt, LineJoin::Bevel, 1},
                          {LineCap::Square, LineJoin::Round, std::sqrt(2.0)},
                          {LineCap::Butt, LineJoin::Miter, 3}};
    for (const Case& c : cases) {
        const Rect b = lineItem(c.cap, c.join, false).paintedBounds();
        const double d = 2 * c.reach;
        EXPECT_NEAR(b.x, -d, 1e-9);
        EXPECT_NEAR(b.y, 10 - d, 1e-9);
        EXPECT_NEAR(b.w, 20 + 2 * d, 1e-9);
        EXPECT_NEAR(b.h, 2 * d, 1e-9);
    }
    ShapeItem none = lineItem(LineCap::Round, LineJoin::Round, false);
    none.stroke = {};
    EXPECT_TRUE(none.paintedBounds().empty());
}

} // namespace
} // namespace engine
