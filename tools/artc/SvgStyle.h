#pragma once
// The style resolver: an element's presentation attributes, overridden by
// its `style=""` declarations, on top of the properties it inherits from its
// parent. Fill, stroke, their opacities, widths, caps, joins, the miter
// limit, the fill rule, `color` and visibility inherit; `opacity` and
// `display` do not.

#include "engine/gfx/Paint.h"

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace artc {

// A fill or stroke as written, before gradients are looked up.
struct PaintSpec {
    enum class Kind { None, Solid, CurrentColor, Url };
    Kind kind = Kind::None;
    engine::Color color;
    std::string url; // the referenced id, without '#'
    bool operator==(const PaintSpec&) const = default;
};

// "none", a colour, "currentColor" or "url(#id)" (a fallback after the
// url is accepted and ignored); nullopt for anything else.
std::optional<PaintSpec> parsePaint(std::string_view text);

struct Style {
    PaintSpec fill{PaintSpec::Kind::Solid, engine::Color{0, 0, 0, 255}, {}};
    PaintSpec stroke;
    engine::Color color{0, 0, 0, 255};
    double fillOpacity = 1;
    double strokeOpacity = 1;
    engine::FillRule fillRule = engine::FillRule::NonZero;
    engine::StrokeStyle strokeStyle;
    bool visible = true;
    // Not inherited: set on the element's own node.
    double opacity = 1;
    bool displayed = true;
    bool operator==(const Style&) const = default;
};

// One element's declared properties: its `style` declarations take
// precedence over its presentation attributes.
class ElementProperties {
  public:
    explicit ElementProperties(const pugi::xml_node& element);
    std::optional<std::string_view> get(std::string_view property) const;

  private:
    pugi::xml_node element_;
    std::vector<std::pair<std::string, std::string>> declarations_;
};

// Resolves the element's style under its parent's. Each bad value leaves the
// inherited one in place and adds a message naming the property and value.
Style resolveStyle(const pugi::xml_node& element, const Style& parent,
                   std::vector<std::string>& problems);

// Opacity-like values: a number or a percentage, clamped to 0..1.
std::optional<double> parseOpacity(std::string_view text);

} // namespace artc
