#include "engine/gfx/PathHit.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Curves are flattened finely enough that the error is far below a pixel of
// any sensible artwork scale.
constexpr double kHitTolerance = 0.05;

double cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Whether p lies within `reach` of the segment a-b.
bool nearSegment(Point p, Point a, Point b, double reach) {
    const Point ab = b - a, ap = p - a;
    const double len2 = ab.x * ab.x + ab.y * ab.y;
    double t = len2 > 0 ? (ap.x * ab.x + ap.y * ab.y) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const Point q = a + ab * t;
    const double dx = p.x - q.x, dy = p.y - q.y;
    // The squared distance settles all but the points about `reach` away
    // (its rounding is far inside the slack); those are measured as hypot
    // measures them, as are a reach too small to square and an overflow.
    const double d2 = dx * dx + dy * dy, r2 = reach * reach;
    if (!(r2 >= 1e-280))
        return std::hypot(dx, dy) <= reach;
    if (d2 > r2 * (1 + 1e-6))
        return false;
    if (d2 < r2 * (1 - 1e-6))
        return true;
    return std::hypot(dx, dy) <= reach;
}

// The whole plane's width, finite, for a band across it.
constexpr double kFar = 1e300;

} // namespace

bool fillContains(const Path& path, FillRule rule, Point p) {
    int winding = 0;
    // Only edges that cross the point's row count.
    for (const Path::Polyline& line :
         path.flattenNear(kHitTolerance, Rect{-kFar, p.y, 2 * kFar, 0})) {
        const std::vector<Point>& pts = line.points;
        const std::size_t n = pts.size();
        if (n < 3)
            continue;
        for (std::size_t i = 0; i < n; ++i) {
            // The edge back to the start closes an open subpath; for a closed
            // one it has length zero and adds nothing.
            const Point a = pts[i], b = pts[(i + 1) % n];
            if (a.y <= p.y) {
                if (b.y > p.y && cross(a, b, p) > 0)
                    ++winding;
            } else if (b.y <= p.y && cross(a, b, p) < 0) {
                --winding;
            }
        }
    }
    return rule == FillRule::EvenOdd ? (winding % 2) != 0 : winding != 0;
}

bool strokeContains(const Path& path, double halfWidth, Point p) {
    if (!(halfWidth > 0))
        return false;
    const Rect reach{p.x - halfWidth, p.y - halfWidth, 2 * halfWidth, 2 * halfWidth};
    for (const Path::Polyline& line : path.flattenNear(kHitTolerance, reach)) {
        const std::vector<Point>& pts = line.points;
        // A move-to alone draws nothing; a segment of length zero is a dot.
        for (std::size_t i = 1; i < pts.size(); ++i)
            if (nearSegment(p, pts[i - 1], pts[i], halfWidth))
                return true;
    }
    return false;
}

bool itemContains(const ShapeItem& item, Point p) {
    if (!isNone(item.fill) && fillContains(item.path, item.fillRule, p))
        return true;
    return !isNone(item.stroke) && strokeContains(item.path, item.strokeStyle.width / 2, p);
}

} // namespace engine
