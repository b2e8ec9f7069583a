#include "artc/PathData.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::Path;
using engine::PathVerb;
using engine::Point;

Path parsed(std::string_view d) {
    auto r = artc::parsePathData(d);
    if (!r) {
        ADD_FAILURE() << d << ": " << r.error().message;
        return {};
    }
    return std::move(r).take();
}

void expectNear(Point a, Point b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// Verbs and the last point of each command family, absolute and relative,
// with implicit repeats and packed numbers.
struct PathCase {
    const char* d;
    std::vector<PathVerb> verbs;
    Point last;
};

TEST(PathData, CommandFamilies) {
    using V = PathVerb;
    const PathCase cases[] = {
        {"M1 2L3 4", {V::MoveTo, V::LineTo}, {3, 4}},
        {"m1 2 3 4", {V::MoveTo, V::LineTo}, {4, 6}}, // implicit l after m
        {"M0 0 10 0 10 10", {V::MoveTo, V::LineTo, V::LineTo}, {10, 10}},
        {"M1 1H5V7", {V::MoveTo, V::LineTo, V::LineTo}, {5, 7}},
        {"M1 1h5v7h-1", {V::MoveTo, V::LineTo, V::LineTo, V::LineTo}, {5, 8}},
        {"M0 0C1 1 2 2 3 3", {V::MoveTo, V::CubicTo}, {3, 3}},
        {"M1 1c1 1 2 2 3 3 1 1 2 2 3 3", {V::MoveTo, V::CubicTo, V::CubicTo}, {7, 7}},
        {"M0 0S2 2 3 3s1 0 1 1", {V::MoveTo, V::CubicTo, V::CubicTo}, {4, 4}},
        {"M0 0Q1 1 2 0q1 1 2 0", {V::MoveTo, V::CubicTo, V::CubicTo}, {4, 0}},
        {"M0 0Q1 1 2 0T4 0t2 0", {V::MoveTo, V::CubicTo, V::CubicTo, V::CubicTo}, {6, 0}},
        {"M0 0L10 0 10 10zL5 5",
         {V::MoveTo, V::LineTo, V::LineTo, V::Close, V::MoveTo, V::LineTo},
         {5, 5}},
        {"M0 0l10 0Zl1 1", {V::MoveTo, V::LineTo, V::Close, V::MoveTo, V::LineTo}, {1, 1}},
        {"M1.5.5L-.5-1e-3", {V::MoveTo, V::LineTo}, {-0.5, -0.001}},
        {"M0,0 L 1e1,2E+0", {V::MoveTo, V::LineTo}, {10, 2}},
        {"  ", {}, {}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.d);
        const Path p = parsed(c.d);
        EXPECT_EQ(p.verbs(), c.verbs);
        if (!p.points().empty())
            expectNear(p.points().back(), c.last);
    }
}

TEST(PathData, SmoothCurvesReflectTheirControlPoint) {
    // S after C mirrors C's second control point about the current point.
    const Path s = parsed("M0 0C0 1 1 2 2 2S4 3 4 4");
    expectNear(s.points()[4], {3, 2});
    // S after a line uses the current point itself.
    const Path sl = parsed("M0 0L2 2S4 3 4 4");
    expectNear(sl.points()[2], {2, 2});
    // A quadratic becomes the cubic with controls 2/3 of the way to its
    // control point; T mirrors that control point.
    const Path q = parsed("M0 0Q3 3 6 0T12 0");
    expectNear(q.points()[1], {2, 2});
    expectNear(q.points()[2], {4, 2});
    expectNear(q.points()[4], {8, -2}); // control (9,-3) mirrored
}

TEST(PathData, ArcsPassThroughKnownPoints) {
    // A half circle of radius 10 from (0,0) to (20,0); the sweep flag picks
    // the side: sweep 1 runs clockwise on screen, over the top (negative y).
    for (const auto& [d, midY] :
         {std::pair{"M0 0A10 10 0 0 1 20 0", -10.0}, std::pair{"M0 0A10 10 0 0 0 20 0", 10.0},
          std::pair{"M0 0a10 10 0 1 1 20 0", -10.0}}) {
        SCOPED_TRACE(d);
        const Path p = parsed(d);
        ASSERT_EQ(p.verbs().size(), 3u); // move + two quarter cubics
        expectNear(p.points()[3], {10, midY}, 1e-9);
        expectNear(p.points().back(), {20, 0}, 1e-12);
        // Quarter-circle cubics sit on the circle at their midpoint too.
        const Point p0 = p.points()[0], c1 = p.points()[1], c2 = p.points()[2], p3 = p.points()[3];
        const Point mid = (p0 + c1 * 3 + c2 * 3 + p3) * 0.125;
        EXPECT_NEAR(std::hypot(mid.x - 10, mid.y), 10, 0.01);
    }
    // Radii too small are scaled up to reach; packed flags "11" are read.
    const Path small = parsed("M0 0A1 1 0 1120 0");
    expectNear(small.points().back(), {20, 0}, 1e-12);
    expectNear(small.points()[3], {10, -10}, 1e-9);
    // A zero radius is a straight line.
    EXPECT_EQ(parsed("M0 0A0 5 0 0 1 20 0").verbs().back(), PathVerb::LineTo);
    // Rotated ellipse: x radius 20 along 90 degrees, reached straight down.
    const Path rot = parsed("M0 0A20 10 90 0 1 0 40");
    expectNear(rot.points().back(), {0, 40}, 1e-12);
    expectNear(rot.points()[3], {10, 20}, 1e-9);
    // An end point so far away that the ellipse overflows: the chord, with
    // no curve computed from infinities.
    const Path far = parsed("M0 0a5 5 0 0 1 10 4e150");
    EXPECT_EQ(far.verbs().back(), PathVerb::LineTo);
    expectNear(far.points().back(), {10, 4e150}, 1e-12);
}

TEST(PathData, MalformedDataNamesThePosition) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"L1 1", 0},                 // must start with a move
        {"M1 1 L2", 7},              // missing number at the end
        {"M1 1 X2 2", 5},            // unknown command
        {"M1 1 L2 a", 8},            // arc command letter where a number is due
        {"M0 0 A1 1 0 2 1 5 5", 12}, // bad flag
        {"M0 0 Z 5", 7},             // number after close
        {"M1 1 L2,,3", 8},           // double comma
    };
    for (const auto& [d, pos] : cases) {
        SCOPED_TRACE(d);
        auto r = artc::parsePathData(d);
        ASSERT_FALSE(r);
        const auto& e = r.error();
        EXPECT_EQ(e.position, pos) << e.message;
        EXPECT_NE(e.message.find("position " + std::to_string(pos)), std::string::npos);
    }
}

} // namespace
