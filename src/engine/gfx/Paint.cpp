#include "engine/gfx/Paint.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

template <class Gradient> Gradient withStopsTransformed(Gradient g, const ColorTransform& ct) {
    for (GradientStop& s : g.stops)
        s.color = ct.apply(s.color);
    return g;
}

} // namespace

Paint transformed(const Paint& p, const ColorTransform& ct) {
    if (ct.isIdentity())
        return p;
    if (const auto* c = std::get_if<Color>(&p))
        return ct.apply(*c);
    if (const auto* lg = std::get_if<LinearGradient>(&p))
        return withStopsTransformed(*lg, ct);
    if (const auto* rg = std::get_if<RadialGradient>(&p))
        return withStopsTransformed(*rg, ct);
    return p;
}

Rect ShapeItem::paintedBounds() const {
    const Rect geometry = path.bounds();
    Rect out;
    if (!isNone(fill))
        out = geometry;
    // A path whose segments all lie on one line (or on one point, a dot with
    // round caps) has an empty geometry rectangle and still paints a stroke.
    const bool hasSegments = std::any_of(path.verbs().begin(), path.verbs().end(), [](PathVerb v) {
        return v == PathVerb::LineTo || v == PathVerb::CubicTo;
    });
    if (!isNone(stroke) && strokeStyle.width > 0 && hasSegments) {
        // How far paint can reach from the centre line, in half widths:
        // square caps reach to the corner of a square, miters to the limit.
        double reach = 1;
        if (strokeStyle.cap == LineCap::Square)
            reach = std::sqrt(2.0);
        if (strokeStyle.join == LineJoin::Miter)
            reach = std::max(reach, strokeStyle.miterLimit);
        const double d = strokeStyle.width / 2 * reach;
        const Rect stroked = geometry.inflated(d);
        out = out.united(stroked);
    }
    return out;
}

} // namespace engine
