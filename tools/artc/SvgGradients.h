#pragma once
// Resolves url(#id) paints to linear and radial gradients in the shape's user
// space: attributes and stops inherited through href chains, percentages,
// objectBoundingBox units folded into the gradient transform using the
// shape's bounds, gradientTransform and spreadMethod.

#include "artc/SvgReference.h"
#include "engine/base/Result.h"
#include "engine/gfx/Paint.h"

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace artc {

// What is wrong with a gradient, and the element it lies in (a gradient of
// the chain or one of its stops). `element` is empty when the paint's own
// reference is wrong, which the painted shape reports.
struct GradientError {
    pugi::xml_node element;
    std::string message;
};

class GradientResolver {
  public:
    // `viewport` sizes userSpaceOnUse percentages.
    GradientResolver(const IdMap& ids, engine::Rect viewport) : ids_(ids), viewport_(viewport) {}

    // The paint for `id` on a shape with bounds `bbox`, stop colours scaled
    // by `opacity`. No stops paint nothing and one stop paints its colour, as
    // in SVG.
    engine::Result<engine::Paint, GradientError>
    resolve(std::string_view id, const engine::Rect& bbox, double opacity) const;

  private:
    const IdMap& ids_;
    engine::Rect viewport_;
};

} // namespace artc
