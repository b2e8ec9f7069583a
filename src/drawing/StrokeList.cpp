#include "drawing/StrokeList.h"

#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

StoredPoint stored(engine::Point p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

} // namespace

void StrokeList::lineStyle(double width, engine::Rgb24 color) {
    const double w = std::isfinite(width) ? std::max(width, 0.0) : 0.0;
    styles_.push_back({static_cast<float>(w), color & 0xFFFFFF});
    runBroken_ = true;
}

void StrokeList::moveTo(engine::Point p) {
    pen_ = p;
    runBroken_ = true;
}

bool StrokeList::lineTo(engine::Point p) {
    const engine::Point from = pen_;
    pen_ = p;
    if (styles_.empty())
        return false;
    if (runBroken_) {
        runs_.push_back({static_cast<std::uint32_t>(styles_.size() - 1),
                         static_cast<std::uint32_t>(points_.size())});
        points_.push_back(stored(from));
        runBroken_ = false;
    }
    points_.push_back(stored(p));
    const double half = styles_.back().width / 2.0;
    if (half > 0) {
        const engine::Rect segment =
            engine::Rect::fromEdges(std::min(from.x, p.x), std::min(from.y, p.y),
                                    std::max(from.x, p.x), std::max(from.y, p.y));
        bounds_ = bounds_.united(segment.inflated(half));
    }
    return true;
}

std::size_t StrokeList::storedBytes() const {
    return styles_.capacity() * sizeof(PenStyle) + runs_.capacity() * sizeof(Run) +
           points_.capacity() * sizeof(StoredPoint);
}

} // namespace drawing
