#pragma once
// Small display objects for the display tests: filled rectangles and circles.

#include "engine/display/Container.h"
#include "engine/display/Shape.h"

#include <memory>
#include <vector>

namespace engine::testing_fixtures {

inline Path rectPath(const Rect& r) {
    Path p;
    p.moveTo({r.x, r.y});
    p.lineTo({r.right(), r.y});
    p.lineTo({r.right(), r.bottom()});
    p.lineTo({r.x, r.bottom()});
    p.close();
    return p;
}

// A circle as four cubics (the usual 0.5523 control distance).
inline Path circlePath(Point c, double radius) {
    const double k = 0.5522847498 * radius;
    Path p;
    p.moveTo({c.x + radius, c.y});
    p.cubicTo({c.x + radius, c.y + k}, {c.x + k, c.y + radius}, {c.x, c.y + radius});
    p.cubicTo({c.x - k, c.y + radius}, {c.x - radius, c.y + k}, {c.x - radius, c.y});
    p.cubicTo({c.x - radius, c.y - k}, {c.x - k, c.y - radius}, {c.x, c.y - radius});
    p.cubicTo({c.x + k, c.y - radius}, {c.x + radius, c.y - k}, {c.x + radius, c.y});
    p.close();
    return p;
}

inline std::unique_ptr<Shape> shapeOf(std::vector<ShapeItem> items) {
    return std::make_unique<Shape>(
        std::make_shared<const std::vector<ShapeItem>>(std::move(items)));
}

inline std::unique_ptr<Shape> filledRect(const Rect& r, Color c) {
    ShapeItem item;
    item.path = rectPath(r);
    item.fill = c;
    return shapeOf({item});
}

inline std::unique_ptr<Shape> filledCircle(Point centre, double radius, Paint paint) {
    ShapeItem item;
    item.path = circlePath(centre, radius);
    item.fill = std::move(paint);
    return shapeOf({item});
}

} // namespace engine::testing_fixtures
