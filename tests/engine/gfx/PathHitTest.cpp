// Point hit tests on paths: the fast tests (curves far from the point left
// unflattened, distances settled squared) answer as the plain definition
// does, flattening every curve and measuring with hypot, on curved
// outlines whose points lie on, beside and just off the fill's edge and
// the stroke's reach.
#include "engine/gfx/PathHit.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace engine {
namespace {

// The plain definitions, at the tolerance the hit tests use.
constexpr double kTolerance = 0.05;

bool plainFill(const Path& path, FillRule rule, Point p) {
    int winding = 0;
    for (const Path::Polyline& line : path.flatten(kTolerance)) {
        const std::vector<Point>& pts = line.points;
        if (pts.size() < 3)
            continue;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Point a = pts[i], b = pts[(i + 1) % pts.size()];
            const double c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            if (a.y <= p.y) {
                if (b.y > p.y && c > 0)
                    ++winding;
            } else if (b.y <= p.y && c < 0) {
                --winding;
            }
        }
    }
    return rule == FillRule::EvenOdd ? (winding % 2) != 0 : winding != 0;
}

bool plainStroke(const Path& path, double halfWidth, Point p) {
    for (const Path::Polyline& line : path.flatten(kTolerance))
        for (std::size_t i = 1; i < line.points.size(); ++i) {
            const Point a = line.points[i - 1], b = line.points[i];
            const Point ab = b - a, ap = p - a;
            const double len2 = ab.x * ab.x + ab.y * ab.y;
            const double t =
                std::clamp(len2 > 0 ? (ap.x * ab.x + ap.y * ab.y) / len2 : 0, 0.0, 1.0);
            const Point q = a + ab * t;
            if (std::hypot(p.x - q.x, p.y - q.y) <= halfWidth)
                return true;
        }
    return false;
}

// A closed outline of random cubics around (50, 50), a second subpath
// inside it, and an open tail.
Path randomOutline(std::mt19937& rng) {
    std::uniform_real_distribution<double> jitter(-12, 12);
    Path p;
    const int n = 7;
    const auto at = [&](int k, double r) {
        const double a = 2 * M_PI * k / n;
        return Point{50 + r * std::cos(a) + jitter(rng), 50 + r * std::sin(a) + jitter(rng)};
    };
    p.moveTo(at(0, 35));
    for (int k = 1; k <= n; ++k)
        p.cubicTo(at(k, 45), at(k, 25), k == n ? at(0, 0) : at(k, 35));
    p.close();
    p.moveTo({45, 45});
    p.cubicTo({60, 40}, {60, 60}, {45, 55});
    p.close();
    p.moveTo({90, 90});
    p.cubicTo({100, 80}, {110, 100}, {120, 90});
    p.lineTo({125, 95});
    return p;
}

TEST(PathHit, FastTestsAnswerAsThePlainDefinitionsOnAndNearTheOutline) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> nudge(-1e-7, 1e-7);
    int hits = 0, cases = 0;
    for (int shape = 0; shape < 4; ++shape) {
        const Path path = randomOutline(rng);
        // Points on a grid, and points on the flattened outline itself and
        // exactly a half width from it, nudged by less than rounding shows.
        std::vector<Point> points;
        for (double y = -5; y <= 130; y += 1.7)
            for (double x = -5; x <= 130; x += 1.3)
                points.push_back({x, y});
        for (const Path::Polyline& line : path.flatten(kTolerance))
            for (const Point q : line.points) {
                points.push_back(q);
                points.push_back({q.x + 1.5 + nudge(rng), q.y});
                points.push_back({q.x, q.y - 1.5 + nudge(rng)});
            }
        for (const Point p : points) {
            for (const FillRule rule : {FillRule::NonZero, FillRule::EvenOdd}) {
                const bool fast = fillContains(path, rule, p);
                EXPECT_EQ(fast, plainFill(path, rule, p)) << p.x << "," << p.y;
                hits += fast ? 1 : 0;
            }
            for (const double half : {0.5, 1.5, 6.0}) {
                const bool fast = strokeContains(path, half, p);
                EXPECT_EQ(fast, plainStroke(path, half, p)) << p.x << "," << p.y << " " << half;
                hits += fast ? 1 : 0;
            }
            cases += 5;
        }
    }
    // Both answers occur often: the cases do test the edges.
    EXPECT_GT(hits, cases / 10);
    EXPECT_LT(hits, cases * 4 / 5);
}

TEST(Path, FlattenNearKeepsCurvesThatMeetTheRectangleAndChordsTheRest) {
    Path p;
    p.moveTo({0, 0});
    p.cubicTo({0, 10}, {10, 10}, {10, 0});    // meets the rectangle
    p.cubicTo({10, -10}, {20, -10}, {20, 0}); // below y 0: far from it
    const std::vector<Path::Polyline> all = p.flatten(0.05);
    const std::vector<Path::Polyline> near = p.flattenNear(0.05, Rect{2, 5, 2, 2});
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(near.size(), 1u);
    // The first curve as flatten gives it, the second its end alone.
    const auto middle = std::find(all[0].points.begin(), all[0].points.end(), Point{10, 0});
    ASSERT_NE(middle, all[0].points.end());
    const std::size_t first = std::size_t(middle - all[0].points.begin()) + 1;
    ASSERT_EQ(near[0].points.size(), first + 1);
    EXPECT_TRUE(std::equal(near[0].points.begin(), near[0].points.begin() + long(first),
                           all[0].points.begin()));
    EXPECT_EQ(near[0].points.back(), (Point{20, 0}));
}

} // namespace
} // namespace engine
