#include "engine/display/Shape.h"

#include "engine/gfx/PathHit.h"
#include "engine/gfx/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::uint8_t alphaByte(double alpha) {
    if (!(alpha > 0))
        return 0;
    return static_cast<std::uint8_t>(std::min(alpha, 1.0) * 255 + 0.5);
}

void drawItem(const ShapeItem& item, Renderer& renderer, const ColorTransform& ct) {
    // The identity transform is the common case: spare the paint copies.
    const bool plain = ct.isIdentity();
    if (!isNone(item.fill))
        renderer.fillPath(item.path, plain ? item.fill : transformed(item.fill, ct), item.fillRule);
    if (!isNone(item.stroke))
        renderer.strokePath(item.path, plain ? item.stroke : transformed(item.stroke, ct),
                            item.strokeStyle);
}

} // namespace

Shape::Shape() : DisplayObject(ObjectKind::Shape) {}

Shape::Shape(std::shared_ptr<const std::vector<ShapeItem>> art)
    : DisplayObject(ObjectKind::Shape), art_(std::move(art)) {}

Shape::Shape(std::shared_ptr<const PreparedForm> form)
    : DisplayObject(ObjectKind::Shape), art_(form->items()), form_(std::move(form)) {}

Shape::~Shape() = default;

const std::vector<ShapeItem>& Shape::artItems() const {
    static const std::vector<ShapeItem> none;
    return art_ ? *art_ : none;
}

ShapeItem& Shape::currentStroke() {
    if (strokeItem_ + 1 != drawn_.size()) {
        ShapeItem next;
        next.stroke = drawn_[strokeItem_].stroke;
        next.strokeStyle = drawn_[strokeItem_].strokeStyle;
        next.path.moveTo(pen_);
        drawn_.push_back(std::move(next));
        strokeItem_ = drawn_.size() - 1;
    }
    return drawn_[strokeItem_];
}

void Shape::growBounds(const Rect& r) {
    if (boundsValid_)
        cachedBounds_ = cachedBounds_.united(r);
}

void Shape::lineStyle(double width, Rgb24 color) {
    ++drawnVersion_;
    ShapeItem item;
    item.stroke = Color::fromRgb24(color);
    item.strokeStyle = {std::max(width, 0.0), LineCap::Round, LineJoin::Round, 4};
    item.path.moveTo(pen_);
    drawn_.push_back(std::move(item));
    strokeItem_ = drawn_.size() - 1;
    hasLineStyle_ = true;
}

void Shape::moveTo(Point p) {
    pen_ = p;
    if (hasLineStyle_) {
        ++drawnVersion_;
        currentStroke().path.moveTo(p);
    }
}

void Shape::lineTo(Point p) {
    const Point from = pen_;
    if (!hasLineStyle_) {
        pen_ = p;
        return;
    }
    ++drawnVersion_;
    ShapeItem& item = currentStroke(); // may start a new item at the old pen
    pen_ = p;
    item.path.lineTo(p);
    const double half = item.strokeStyle.width / 2;
    if (!(half > 0))
        return;
    const Rect segment = Rect::fromEdges(std::min(from.x, p.x), std::min(from.y, p.y),
                                         std::max(from.x, p.x), std::max(from.y, p.y));
    growBounds(segment.inflated(half));
    // One extra unit covers the anti-aliased fringe of the round ends.
    invalidateLocal(segment.inflated(half + 1));
}

void Shape::fillRect(const Rect& r, Rgb24 color, double alpha) {
    ++drawnVersion_;
    ShapeItem item;
    item.path.moveTo({r.x, r.y});
    item.path.lineTo({r.right(), r.y});
    item.path.lineTo({r.right(), r.bottom()});
    item.path.lineTo({r.x, r.bottom()});
    item.path.close();
    item.fill = Color::fromRgb24(color, alphaByte(alpha));
    drawn_.push_back(std::move(item));
    if (r.empty())
        return;
    growBounds(r);
    invalidateLocal(r);
}

const std::vector<Rect>& Shape::artBounds() const {
    // The artwork's items never change: their bounds are worked out once.
    if (artBounds_.size() != artItems().size()) {
        artBounds_.clear();
        for (const ShapeItem& item : artItems())
            artBounds_.push_back(item.paintedBounds());
    }
    return artBounds_;
}

Rect Shape::localBounds() const {
    if (!boundsValid_) {
        Rect r;
        for (const Rect& b : artBounds())
            r = r.united(b);
        for (const ShapeItem& item : drawn_)
            r = r.united(item.paintedBounds());
        cachedBounds_ = r;
        boundsValid_ = true;
    }
    return cachedBounds_;
}

void Shape::renderContent(Renderer& renderer, const Affine& toDevice,
                          const ColorTransform& ct) const {
    renderer.setTransform(toDevice);
    // A form is drawn in its own colours. (Faded, it would fade as a whole,
    // where the items fade one over another and their overlaps show.)
    if (form_ && drawn_.empty() && ct.isIdentity() && renderer.drawForm(*form_, toDevice))
        return;
    for (const ShapeItem& item : artItems())
        drawItem(item, renderer, ct);
    for (const ShapeItem& item : drawn_)
        drawItem(item, renderer, ct);
}

bool Shape::hitsOwnGeometry(Point local) const {
    // Rect::contains excludes the far edges; the painted bounds are a safe
    // over-estimate, so a point just on them is tested properly below.
    const Rect b = localBounds().inflated(1e-9);
    if (!b.contains(local))
        return false;
    const auto hits = [&](const ShapeItem& item, const Rect& bounds) {
        return bounds.inflated(1e-9).contains(local) && itemContains(item, local);
    };
    for (const ShapeItem& item : drawn_)
        if (hits(item, item.paintedBounds()))
            return true;
    const std::vector<ShapeItem>& art = artItems();
    const std::vector<Rect>& bounds = artBounds();
    for (std::size_t i = 0; i < art.size(); ++i)
        if (hits(art[i], bounds[i]))
            return true;
    return false;
}

} // namespace engine
