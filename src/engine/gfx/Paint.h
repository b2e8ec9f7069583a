#pragma once
// What fills or strokes a path: nothing, a solid colour or a gradient.
// Gradients are resolved to the shape's user space by the asset compiler
// (objectBoundingBox units folded into `transform`).

#include "engine/geom/Color.h"
#include "engine/geom/Geometry.h"
#include "engine/gfx/Path.h"

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace engine {

struct GradientStop {
    double offset = 0; // 0..1
    Color color;
    bool operator==(const GradientStop&) const = default;
};

enum class GradientSpread : std::uint8_t { Pad, Reflect, Repeat };

struct LinearGradient {
    Point start, end;
    Affine transform; // gradient space to shape space
    GradientSpread spread = GradientSpread::Pad;
    std::vector<GradientStop> stops;
    bool operator==(const LinearGradient&) const = default;
};

struct RadialGradient {
    Point center, focal;
    double radius = 0;
    Affine transform;
    GradientSpread spread = GradientSpread::Pad;
    std::vector<GradientStop> stops;
    bool operator==(const RadialGradient&) const = default;
};

using Paint = std::variant<std::monostate, Color, LinearGradient, RadialGradient>;

inline bool isNone(const Paint& p) {
    return std::holds_alternative<std::monostate>(p);
}

// The paint with a colour transform applied to every colour in it.
Paint transformed(const Paint& p, const ColorTransform& ct);

enum class FillRule : std::uint8_t { NonZero, EvenOdd };
enum class LineCap : std::uint8_t { Butt, Round, Square };
enum class LineJoin : std::uint8_t { Miter, Round, Bevel };

struct StrokeStyle {
    double width = 1;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    double miterLimit = 4;
    bool operator==(const StrokeStyle&) const = default;
};

// One drawable item: a path with an optional fill and an optional stroke,
// the fill drawn first as in SVG.
struct ShapeItem {
    Path path;
    Paint fill;
    FillRule fillRule = FillRule::NonZero;
    Paint stroke;
    StrokeStyle strokeStyle;
    bool operator==(const ShapeItem&) const = default;

    // Bounds including half the stroke width (and miter/square reach) so the
    // painted pixels lie inside.
    Rect paintedBounds() const;
};

} // namespace engine
