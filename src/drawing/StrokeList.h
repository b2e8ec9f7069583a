#pragma once
// The recorded path commands of a stroke layer, kept compact because a
// drawing board keeps every pointer move of a visit: points are stored once,
// as float pairs, and each run of connected segments shares one pen style.
// Commands are only ever added.

#include "engine/geom/Color.h"
#include "engine/geom/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace drawing {

// A line style: opaque, round caps and joins, `width` in the layer's units.
struct PenStyle {
    float width = 0;
    engine::Rgb24 color = 0;
    bool operator==(const PenStyle&) const = default;
};

// A point as stored: stage-sized coordinates need nothing finer than float.
struct StoredPoint {
    float x = 0;
    float y = 0;
    engine::Point toPoint() const { return {x, y}; }
};

class StrokeList {
  public:
    // A polyline drawn in one style: points [first, end) of points(), where
    // end is the next run's first point (or the end of the list).
    struct Run {
        std::uint32_t style = 0; // index into styles()
        std::uint32_t first = 0;
    };

    // The three commands, with the meaning of a vector drawing surface: a
    // line style applies to every segment after it, moveTo places the pen
    // without drawing, lineTo draws from the pen and moves it. Before the
    // first line style nothing is drawn and only the pen moves.
    void lineStyle(double width, engine::Rgb24 color);
    void moveTo(engine::Point p);
    // Returns whether a segment was recorded.
    bool lineTo(engine::Point p);

    const std::vector<PenStyle>& styles() const { return styles_; }
    const std::vector<Run>& runs() const { return runs_; }
    const std::vector<StoredPoint>& points() const { return points_; }
    // The point after the last one of run `i`.
    std::size_t runEnd(std::size_t i) const {
        return i + 1 < runs_.size() ? runs_[i + 1].first : points_.size();
    }

    std::size_t segmentCount() const { return points_.size() - runs_.size(); }
    // Heap bytes held for the commands, capacity included.
    std::size_t storedBytes() const;

    // Bounds of the painted segments, half the pen width beyond their ends.
    const engine::Rect& bounds() const { return bounds_; }

  private:
    std::vector<PenStyle> styles_;
    std::vector<Run> runs_;
    std::vector<StoredPoint> points_;
    engine::Point pen_;
    // The next segment starts a new run (after a line style or a move).
    bool runBroken_ = true;
    engine::Rect bounds_;
};

} // namespace drawing
