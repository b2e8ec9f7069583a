#pragma once
// Resolves url(#id) paints to linear and radial gradients in the shape's user
// space: attributes and stops inherited through href chains, percentages,
// objectBoundingBox units folded into the gradient transform using the
// shape's bounds, gradientTransform and spreadMethod.

#include "engine/gfx/Paint.h"

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

namespace artc {

using IdMap = std::unordered_map<std::string, pugi::xml_node>;

class GradientResolver {
  public:
    // `viewport` sizes userSpaceOnUse percentages.
    GradientResolver(const IdMap& ids, engine::Rect viewport) : ids_(ids), viewport_(viewport) {}

    // The paint for `id` on a shape with bounds `bbox`, stop colours scaled
    // by `opacity`. No stops paint nothing and one stop paints its colour, as
    // in SVG. On failure returns nullopt and sets `problem`.
    std::optional<engine::Paint> resolve(std::string_view id, const engine::Rect& bbox,
                                         double opacity, std::string& problem) const;

  private:
    const IdMap& ids_;
    engine::Rect viewport_;
};

} // namespace artc
