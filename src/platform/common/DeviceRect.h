#pragma once
// A rectangle of whole device pixels: what gets cleared, redrawn and uploaded
// to the screen.

#include "engine/geom/Geometry.h"

#include <algorithm>

namespace platform {

struct DeviceRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    constexpr bool operator==(const DeviceRect&) const = default;
    constexpr bool empty() const { return w <= 0 || h <= 0; }
    constexpr int right() const { return x + w; }
    constexpr int bottom() const { return y + h; }

    // The smallest rectangle holding both; an empty one adds nothing.
    constexpr DeviceRect united(const DeviceRect& o) const {
        if (empty())
            return o;
        if (o.empty())
            return *this;
        const int l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    constexpr DeviceRect intersected(const DeviceRect& o) const {
        const int l = std::max(x, o.x), t = std::max(y, o.y);
        const int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t)
            return {};
        return {l, t, r - l, b - t};
    }
    constexpr engine::Rect toRect() const { return {double(x), double(y), double(w), double(h)}; }
};

} // namespace platform
