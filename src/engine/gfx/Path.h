#pragma once
// A vector path: move-to, line-to, cubic-to and close, in the coordinates of
// the shape that holds it. Arcs and quadratic curves are turned into cubics
// by whoever builds the path (the asset compiler), so every backend needs
// only these four verbs.

#include "engine/geom/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

namespace engine {

enum class PathVerb : std::uint8_t { MoveTo, LineTo, CubicTo, Close };

// How many points a verb takes: MoveTo and LineTo one, CubicTo three (two
// control points, then the end), Close none.
constexpr std::size_t pointCount(PathVerb v) {
    // A table rather than tests: paths are walked verb by verb every frame.
    constexpr std::uint8_t kCounts[] = {1, 1, 3, 0};
    return kCounts[static_cast<std::size_t>(v) & 3];
}

// One verb of a path with its points.
struct PathSegment {
    PathVerb verb;
    std::span<const Point> points; // pointCount(verb) of them
    // Where the segment leaves the pen; only for verbs with points.
    Point end() const { return points.back(); }
};

class Path {
  public:
    Path() = default;
    Path(const Path&) = default;
    Path& operator=(const Path&) = default;
    // The source is left empty, as a new path.
    Path(Path&& o) noexcept;
    Path& operator=(Path&& o) noexcept;

    // Room for this many more verbs and points, for a path built from a
    // known count (a decoded one) without regrowing as it goes.
    void reserve(std::size_t verbs, std::size_t points);

    void moveTo(Point p);
    void lineTo(Point p);
    void cubicTo(Point c1, Point c2, Point end);
    void close();

    bool empty() const { return verbs_.empty(); }
    const std::vector<PathVerb>& verbs() const { return verbs_; }
    const std::vector<Point>& points() const { return points_; }

    // The segments in order, each with its own points:
    //   for (const PathSegment& s : path.segments()) ...
    class Segments;
    Segments segments() const;

    // Names this geometry for a backend's cache: paths with the same version
    // hold the same verbs and points (a copy keeps its source's version), and
    // every edit gives a version no path has had before. 0 is the empty path.
    std::uint64_t version() const { return version_; }

    // Tight bounds of the geometry (curves flattened), ignoring stroke width.
    Rect bounds() const;

    // Polylines approximating each subpath, curves flattened to within
    // `tolerance` units; closed subpaths end with their first point repeated.
    struct Polyline {
        std::vector<Point> points;
        bool closed = false;
    };
    std::vector<Polyline> flatten(double tolerance = 0.1) const;
    // As flatten, but a curve whose control points all lie outside `near`
    // (beyond any rounding of the points on it) becomes its chord. The
    // curve and its chord both lie within those points' bounds, so a test
    // that only edges reaching into `near` can change (a point's hit test)
    // answers the same, without flattening curves far from the point.
    std::vector<Polyline> flattenNear(double tolerance, const Rect& near) const;

    // Compares the geometry, not the versions.
    bool operator==(const Path& o) const { return verbs_ == o.verbs_ && points_ == o.points_; }

  private:
    // flatten, or flattenNear when `near` is given.
    std::vector<Polyline> flattenWithin(double tolerance, const Rect* near) const;
    void edited();

    std::vector<PathVerb> verbs_;
    std::vector<Point> points_;
    std::uint64_t version_ = 0;
};

class Path::Segments {
  public:
    class iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = PathSegment;
        using difference_type = std::ptrdiff_t;

        PathSegment operator*() const {
            return {*verb_, std::span<const Point>(point_, pointCount(*verb_))};
        }
        iterator& operator++() {
            point_ += pointCount(*verb_);
            ++verb_;
            return *this;
        }
        bool operator==(const iterator& o) const { return verb_ == o.verb_; }

      private:
        friend class Segments;
        iterator(const PathVerb* verb, const Point* point) : verb_(verb), point_(point) {}
        const PathVerb* verb_;
        const Point* point_;
    };

    iterator begin() const { return {path_.verbs_.data(), path_.points_.data()}; }
    iterator end() const { return {path_.verbs_.data() + path_.verbs_.size(), nullptr}; }

  private:
    friend class Path;
    explicit Segments(const Path& path) : path_(path) {}
    const Path& path_;
};

inline Path::Segments Path::segments() const {
    return Segments(*this);
}

} // namespace engine
