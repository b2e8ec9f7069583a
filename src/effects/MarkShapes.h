#pragma once
// Paths and shapes for what a live layer draws. Every shape made here is
// transparent to the pointer, so a mark or an effect never takes a tap from
// the artwork beneath it.

#include "engine/display/Shape.h"
#include "engine/geom/Color.h"
#include "engine/geom/Geometry.h"
#include "engine/gfx/Paint.h"
#include "engine/gfx/Path.h"
#include "engine/gfx/PreparedForm.h"

#include <memory>
#include <vector>

namespace effects {

// The ellipse inscribed in `r`, as four cubic arcs.
engine::Path ellipsePath(const engine::Rect& r);
// The band between the circles of radius `inner` and `outer` about the
// origin, filled even-odd: what stroking the circle between them paints.
engine::Path bandPath(double inner, double outer);
// A rectangle with corners rounded by `radius` (clamped to half the shorter
// side).
engine::Path roundedRectPath(const engine::Rect& r, double radius);
// A star of `points` tips about `centre`, tips at `outer`, notches at
// `inner`, the first tip straight up.
engine::Path starPath(engine::Point centre, double outer, double inner, int points);

// The outline a mark follows: round swatches, or rounded-square buttons
// with the given corner radius.
struct MarkOutline {
    enum class Kind { Ellipse, RoundedRect } kind = Kind::Ellipse;
    double cornerRadius = 0;
};

// The outline round `r` grown by `grow` on every side (shrunk when
// negative); a rounded rectangle's corners grow with it.
engine::Path outlinePath(const engine::Rect& r, MarkOutline outline, double grow = 0);

engine::ShapeItem filledItem(engine::Path path, engine::Paint fill);
// Round caps and joins.
engine::ShapeItem strokedItem(engine::Path path, engine::Color color, double width);

// A shape drawing `items` in order, which receives no pointer events.
std::unique_ptr<engine::Shape> markShape(std::vector<engine::ShapeItem> items);
// The same of a prepared form's items, composited from the form where the
// renderer can.
std::unique_ptr<engine::Shape> markShape(std::shared_ptr<const engine::PreparedForm> form);

} // namespace effects
