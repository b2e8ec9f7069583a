#pragma once
// A vector path: move-to, line-to, cubic-to and close, in the coordinates of
// the shape that holds it. Arcs and quadratic curves are turned into cubics
// by whoever builds the path (the asset compiler), so every backend needs
// only these four verbs.

#include "engine/geom/Geometry.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class PathVerb : std::uint8_t { MoveTo, LineTo, CubicTo, Close };

class Path {
  public:
    void moveTo(Point p);
    void lineTo(Point p);
    void cubicTo(Point c1, Point c2, Point end);
    void close();

    bool empty() const { return verbs_.empty(); }
    // MoveTo and LineTo use one point each, CubicTo three, Close none.
    const std::vector<PathVerb>& verbs() const { return verbs_; }
    const std::vector<Point>& points() const { return points_; }

    // Tight bounds of the geometry (curves flattened), ignoring stroke width.
    Rect bounds() const;

    // Polylines approximating each subpath, curves flattened to within
    // `tolerance` units; closed subpaths end with their first point repeated.
    struct Polyline {
        std::vector<Point> points;
        bool closed = false;
    };
    std::vector<Polyline> flatten(double tolerance = 0.1) const;

    bool operator==(const Path&) const = default;

  private:
    std::vector<PathVerb> verbs_;
    std::vector<Point> points_;
};

} // namespace engine
