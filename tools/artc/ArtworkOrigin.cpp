#include "artc/ArtworkOrigin.h"

#include <memory>
#include <variant>
#include <vector>

namespace artc {

using engine::Affine;
using engine::ArtNode;
using engine::Path;
using engine::Point;
using engine::Rect;
using engine::ShapeItem;

namespace {

Path translatedPath(const Path& path, Point d) {
    Path out;
    for (const engine::PathSegment& s : path.segments()) {
        switch (s.verb) {
        case engine::PathVerb::MoveTo:
            out.moveTo(s.points[0] + d);
            break;
        case engine::PathVerb::LineTo:
            out.lineTo(s.points[0] + d);
            break;
        case engine::PathVerb::CubicTo:
            out.cubicTo(s.points[0] + d, s.points[1] + d, s.points[2] + d);
            break;
        case engine::PathVerb::Close:
            out.close();
            break;
        }
    }
    return out;
}

engine::Paint translatedPaint(engine::Paint p, Point d) {
    const Affine t = Affine::translation(d.x, d.y);
    if (auto* lg = std::get_if<engine::LinearGradient>(&p))
        lg->transform = t * lg->transform;
    else if (auto* rg = std::get_if<engine::RadialGradient>(&p))
        rg->transform = t * rg->transform;
    return p;
}

} // namespace

Rect artworkBounds(const ArtNode& node) {
    Rect r;
    if (node.kind == ArtNode::Kind::Shape) {
        if (node.items)
            for (const ShapeItem& item : *node.items)
                r = r.united(item.paintedBounds());
        return r;
    }
    for (const ArtNode& c : node.children)
        r = r.united(c.transform.mapRect(artworkBounds(c)));
    return r;
}

void placeOriginAtArtwork(ArtNode& node) {
    const Rect b = artworkBounds(node);
    if (b.empty() || (b.x == 0 && b.y == 0))
        return;
    node.transform = node.transform * Affine::translation(b.x, b.y);
    const Point shift{-b.x, -b.y};
    if (node.kind == ArtNode::Kind::Shape) {
        auto moved = std::make_shared<std::vector<ShapeItem>>(*node.items);
        for (ShapeItem& item : *moved) {
            item.path = translatedPath(item.path, shift);
            item.fill = translatedPaint(std::move(item.fill), shift);
            item.stroke = translatedPaint(std::move(item.stroke), shift);
        }
        node.items = std::move(moved);
        return;
    }
    for (ArtNode& c : node.children)
        c.transform = Affine::translation(shift.x, shift.y) * c.transform;
}

} // namespace artc
