#include "effects/MarkShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace effects {

namespace {

// The control-point distance of a cubic that draws a quarter circle.
constexpr double kKappa = 0.5522847498;

void addEllipse(engine::Path& p, const engine::Rect& r) {
    const double cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    const double rx = r.w / 2, ry = r.h / 2;
    const double kx = rx * kKappa, ky = ry * kKappa;
    p.moveTo({cx + rx, cy});
    p.cubicTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    p.cubicTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    p.cubicTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    p.cubicTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
    p.close();
}

} // namespace

engine::Path ellipsePath(const engine::Rect& r) {
    engine::Path p;
    addEllipse(p, r);
    return p;
}

engine::Path bandPath(double inner, double outer) {
    engine::Path p;
    addEllipse(p, {-outer, -outer, 2 * outer, 2 * outer});
    addEllipse(p, {-inner, -inner, 2 * inner, 2 * inner});
    return p;
}

engine::Path roundedRectPath(const engine::Rect& r, double radius) {
    const double k = std::clamp(radius, 0.0, std::min(r.w, r.h) / 2);
    const double c = k * (1 - kKappa);
    const double l = r.x, t = r.y, rt = r.right(), b = r.bottom();
    engine::Path p;
    p.moveTo({l + k, t});
    p.lineTo({rt - k, t});
    p.cubicTo({rt - c, t}, {rt, t + c}, {rt, t + k});
    p.lineTo({rt, b - k});
    p.cubicTo({rt, b - c}, {rt - c, b}, {rt - k, b});
    p.lineTo({l + k, b});
    p.cubicTo({l + c, b}, {l, b - c}, {l, b - k});
    p.lineTo({l, t + k});
    p.cubicTo({l, t + c}, {l + c, t}, {l + k, t});
    p.close();
    return p;
}

engine::Path starPath(engine::Point centre, double outer, double inner, int points) {
    engine::Path p;
    const int tips = std::max(points, 2), corners = tips * 2;
    for (int i = 0; i < corners; ++i) {
        const double angle = -std::numbers::pi / 2 + std::numbers::pi * i / tips;
        const double radius = i % 2 == 0 ? outer : inner;
        const engine::Point q{centre.x + radius * std::cos(angle),
                              centre.y + radius * std::sin(angle)};
        if (i == 0)
            p.moveTo(q);
        else
            p.lineTo(q);
    }
    p.close();
    return p;
}

engine::Path outlinePath(const engine::Rect& r, MarkOutline outline, double grow) {
    const engine::Rect g = r.inflated(grow);
    if (outline.kind == MarkOutline::Kind::Ellipse)
        return ellipsePath(g);
    return roundedRectPath(g, outline.cornerRadius + grow);
}

engine::ShapeItem filledItem(engine::Path path, engine::Paint fill) {
    engine::ShapeItem item;
    item.path = std::move(path);
    item.fill = std::move(fill);
    return item;
}

engine::ShapeItem strokedItem(engine::Path path, engine::Color color, double width) {
    engine::ShapeItem item;
    item.path = std::move(path);
    item.stroke = color;
    item.strokeStyle = {width, engine::LineCap::Round, engine::LineJoin::Round, 4};
    return item;
}

std::unique_ptr<engine::Shape> markShape(std::vector<engine::ShapeItem> items) {
    auto shape = std::make_unique<engine::Shape>(
        std::make_shared<const std::vector<engine::ShapeItem>>(std::move(items)));
    shape->setReceivesPointer(false);
    return shape;
}

std::unique_ptr<engine::Shape> markShape(std::shared_ptr<const engine::PreparedForm> form) {
    auto shape = std::make_unique<engine::Shape>(std::move(form));
    shape->setReceivesPointer(false);
    return shape;
}

} // namespace effects
