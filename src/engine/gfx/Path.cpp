#include "engine/gfx/Path.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace engine {

namespace {

Point cubicAt(Point p0, Point p1, Point p2, Point p3, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// Parameters in (0, 1) where one coordinate of a cubic has a turning point:
// the roots of its derivative, a quadratic in t.
int cubicExtrema(double p0, double p1, double p2, double p3, double out[2]) {
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    int n = 0;
    auto keep = [&](double t) {
        if (t > 0 && t < 1)
            out[n++] = t;
    };
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) > 1e-12)
            keep(-c / b);
        return n;
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0)
        return 0;
    const double sq = std::sqrt(disc);
    keep((-b + sq) / (2 * a));
    keep((-b - sq) / (2 * a));
    return n;
}

// Segments needed so that a uniformly subdivided cubic stays within `tolerance`
// of the curve: the error is at most 3/4 * max|second difference| / n^2.
int cubicSegments(Point p0, Point p1, Point p2, Point p3, double tolerance) {
    const Point d1 = p0 - p1 * 2 + p2, d2 = p1 - p2 * 2 + p3;
    const double m = std::max(std::hypot(d1.x, d1.y), std::hypot(d2.x, d2.y));
    const double n = std::ceil(std::sqrt(0.75 * m / std::max(tolerance, 1e-6)));
    return std::clamp(static_cast<int>(std::isfinite(n) ? n : 1.0), 1, 1000);
}

// Whether the bounds of a cubic's control points, widened past the rounding
// of any point computed on the curve, meet `near`. The widening is relative
// to the coordinates' size, far above a double's rounding of them.
bool hullMeets(Point p0, Point p1, Point p2, Point p3, const Rect& near) {
    const double l = std::min({p0.x, p1.x, p2.x, p3.x}), r = std::max({p0.x, p1.x, p2.x, p3.x});
    const double t = std::min({p0.y, p1.y, p2.y, p3.y}), b = std::max({p0.y, p1.y, p2.y, p3.y});
    const double margin =
        1e-9 * (1 + std::max({std::abs(l), std::abs(r), std::abs(t), std::abs(b)}));
    // Written so that a NaN anywhere keeps the curve.
    return !(r + margin < near.x || l - margin > near.right() || b + margin < near.y ||
             t - margin > near.bottom());
}

// Every path in the process takes its versions from one counter, so a
// backend's cache can tell any two geometries apart (Skia's generation IDs
// work the same way). Relaxed: only uniqueness matters, not ordering.
std::uint64_t freshVersion() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

Path::Path(Path&& o) noexcept
    : verbs_(std::move(o.verbs_)), points_(std::move(o.points_)),
      version_(std::exchange(o.version_, 0)) {
    o.verbs_.clear();
    o.points_.clear();
}

Path& Path::operator=(Path&& o) noexcept {
    if (this != &o) {
        verbs_ = std::move(o.verbs_);
        points_ = std::move(o.points_);
        version_ = std::exchange(o.version_, 0);
        o.verbs_.clear();
        o.points_.clear();
    }
    return *this;
}

void Path::edited() {
    version_ = freshVersion();
}

void Path::reserve(std::size_t verbs, std::size_t points) {
    verbs_.reserve(verbs_.size() + verbs);
    points_.reserve(points_.size() + points);
}

void Path::moveTo(Point p) {
    verbs_.push_back(PathVerb::MoveTo);
    points_.push_back(p);
    edited();
}

void Path::lineTo(Point p) {
    verbs_.push_back(PathVerb::LineTo);
    points_.push_back(p);
    edited();
}

void Path::cubicTo(Point c1, Point c2, Point end) {
    verbs_.push_back(PathVerb::CubicTo);
    points_.push_back(c1);
    points_.push_back(c2);
    points_.push_back(end);
    edited();
}

void Path::close() {
    verbs_.push_back(PathVerb::Close);
    edited();
}

Rect Path::bounds() const {
    // A move-to alone draws nothing, so its point only counts once a segment
    // starts from it.
    bool any = false;
    double l = 0, t = 0, r = 0, b = 0;
    auto add = [&](Point p) {
        if (!any) {
            l = r = p.x;
            t = b = p.y;
            any = true;
            return;
        }
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        t = std::min(t, p.y);
        b = std::max(b, p.y);
    };
    Point current, start;
    bool pending = false; // current point not yet added
    for (const PathSegment& s : segments()) {
        switch (s.verb) {
        case PathVerb::MoveTo:
            current = start = s.end();
            pending = true;
            break;
        case PathVerb::LineTo:
            if (pending)
                add(current);
            pending = false;
            current = s.end();
            add(current);
            break;
        case PathVerb::CubicTo: {
            if (pending)
                add(current);
            pending = false;
            const Point c1 = s.points[0], c2 = s.points[1], end = s.points[2];
            double ts[2];
            for (int k = 0, n = cubicExtrema(current.x, c1.x, c2.x, end.x, ts); k < n; ++k)
                add(cubicAt(current, c1, c2, end, ts[k]));
            for (int k = 0, n = cubicExtrema(current.y, c1.y, c2.y, end.y, ts); k < n; ++k)
                add(cubicAt(current, c1, c2, end, ts[k]));
            add(end);
            current = end;
            break;
        }
        case PathVerb::Close:
            current = start;
            break;
        }
    }
    if (!any)
        return {};
    return Rect::fromEdges(l, t, r, b);
}

std::vector<Path::Polyline> Path::flatten(double tolerance) const {
    return flattenWithin(tolerance, nullptr);
}

std::vector<Path::Polyline> Path::flattenNear(double tolerance, const Rect& near) const {
    return flattenWithin(tolerance, &near);
}

std::vector<Path::Polyline> Path::flattenWithin(double tolerance, const Rect* near) const {
    std::vector<Polyline> out;
    Point current, start;
    bool open = false; // out.back() is the subpath being extended
    auto ensureOpen = [&] {
        // A segment after close (or without any move-to) starts a new subpath
        // at the current point, as in SVG.
        if (!open) {
            out.push_back({{current}, false});
            open = true;
        }
    };
    for (const PathSegment& s : segments()) {
        switch (s.verb) {
        case PathVerb::MoveTo:
            current = start = s.end();
            out.push_back({{current}, false});
            open = true;
            break;
        case PathVerb::LineTo:
            ensureOpen();
            current = s.end();
            out.back().points.push_back(current);
            break;
        case PathVerb::CubicTo: {
            ensureOpen();
            const Point c1 = s.points[0], c2 = s.points[1], end = s.points[2];
            auto& pts = out.back().points;
            if (near && !hullMeets(current, c1, c2, end, *near)) {
                pts.push_back(end);
                current = end;
                break;
            }
            const int n = cubicSegments(current, c1, c2, end, tolerance);
            for (int k = 1; k < n; ++k)
                pts.push_back(cubicAt(current, c1, c2, end, double(k) / n));
            pts.push_back(end);
            current = end;
            break;
        }
        case PathVerb::Close:
            if (open) {
                out.back().points.push_back(start);
                out.back().closed = true;
            }
            open = false;
            current = start;
            break;
        }
    }
    return out;
}

} // namespace engine
