/*
 * Turns a gradient id into a paint for one shape. resolve() first collects the named gradient and
 * those it refers to through href, and the helpers then look each attribute up along that chain,
 * nearest first. Units come before the transform and the coordinates, because they decide what
 * both are measured against. Stops are read before coordinates, since fewer than two stops settle
 * the paint without any geometry. The first failure is passed straight up as a GradientError
 * holding the element to blame and a message.
 */
#include "artc/SvgGradients.h"

#include "artc/SvgColor.h"
#include "artc/SvgLength.h"
#include "artc/SvgStyle.h"
#include "artc/SvgTransform.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace artc {

using engine::Affine;
using engine::Rect;

namespace {

template <class T> using Resolved = engine::Result<T, GradientError>;

bool isGradient(const pugi::xml_node& n) {
    const std::string_view name = n.name();
    return name == "linearGradient" || name == "radialGradient";
}

// 'text', built by appending: GCC 12 warns falsely (-Wrestrict) on a
// one-character literal added to a temporary string.
std::string quoted(std::string_view text) {
    std::string q(1, '\'');
    q += text;
    q += '\'';
    return q;
}

std::string notAGradient(std::string_view reference, const pugi::xml_node& target) {
    return quoted(reference) + " names a <" + target.name() + ">, not a gradient";
}

// The gradient a paint names and those it inherits from through href,
// nearest first.
using Chain = std::vector<pugi::xml_node>;

Resolved<Chain> gradientChain(const IdMap& ids, std::string_view id) {
    std::string reference(1, '#');
    reference += id;
    const auto first = resolveReference(ids, reference);
    // The node stays empty in this error and the next: the fault lies with the paint's reference,
    // not with a gradient in the chain. Later errors carry the gradient whose href failed.
    if (!first)
        return GradientError{{}, "unknown gradient '" + reference + "'"};
    if (!isGradient(*first))
        return GradientError{{}, notAGradient(reference, *first)};
    Chain chain{*first};
    while (const auto href = hrefOf(chain.back())) {
        const auto next = resolveReference(ids, *href);
        if (!next)
            return GradientError{chain.back(), next.error().message};
        if (!isGradient(*next))
            return GradientError{chain.back(), notAGradient(*href, *next)};
        // Without this check, two gradients that refer to each other would keep the loop running
        // and the chain growing forever.
        if (std::find(chain.begin(), chain.end(), *next) != chain.end())
            return GradientError{chain.back(), quoted(*href) + " leads back to this gradient"};
        chain.push_back(*next);
    }
    return chain;
}

// An attribute as the nearest gradient of the chain that has it gives it.
pugi::xml_attribute inherited(const Chain& chain, const char* name) {
    // Presence decides, not content: an attribute that is there but empty still hides the one a
    // farther gradient gives.
    for (const pugi::xml_node& g : chain)
        if (const pugi::xml_attribute a = g.attribute(name))
            return a;
    return {};
}

// The value the chain gives `name`, or `fallback` when none gives it.
std::string_view valueOf(const Chain& chain, const char* name, std::string_view fallback) {
    // The view points into the XML document's own text or the caller's fallback, so it must not
    // outlive either.
    const pugi::xml_attribute a = inherited(chain, name);
    return a ? std::string_view(a.value()) : fallback;
}

// The gradient that gives `name`, for messages; the nearest when none does.
pugi::xml_node ownerOf(const Chain& chain, const char* name) {
    for (const pugi::xml_node& g : chain)
        if (g.attribute(name))
            return g;
    // front() needs a chain that is not empty, which gradientChain ensures by starting it with the
    // named gradient.
    return chain.front();
}

// Whether coordinates are fractions of the shape's box (the default) rather
// than user units.
Resolved<bool> boundingBoxUnits(const Chain& chain) {
    // Units are inherited like other attributes, so a gradient without its own follows the one it
    // refers to.
    const std::string_view units = valueOf(chain, "gradientUnits", "objectBoundingBox");
    if (units != "objectBoundingBox" && units != "userSpaceOnUse")
        return GradientError{ownerOf(chain, "gradientUnits"),
                             "bad gradientUnits '" + std::string(units) +
                                 "' (expected objectBoundingBox or userSpaceOnUse)"};
    return units == "objectBoundingBox";
}

// From gradient space to the shape's user space: gradientTransform, after
// the box when coordinates are fractions of it.
Resolved<Affine> gradientSpace(const Chain& chain, bool boxUnits, const Rect& bbox) {
    Affine transform;
    if (const pugi::xml_attribute t = inherited(chain, "gradientTransform")) {
        const auto parsed = parseTransform(t.value());
        if (!parsed)
            return GradientError{ownerOf(chain, "gradientTransform"),
                                 std::string("bad gradientTransform '") + t.value() + "'"};
        transform = *parsed;
    }
    // The box matrix stretches the unit square over the shape: for a box at (10, 20) of size 100
    // by 50, the point (0.5, 0.5) lands on (60, 45).
    if (boxUnits)
        transform = Affine{bbox.w, 0, 0, bbox.h, bbox.x, bbox.y} * transform;
    return transform;
}

Resolved<engine::GradientSpread> spreadOf(const Chain& chain) {
    const std::string_view text = valueOf(chain, "spreadMethod", "pad");
    if (text == "pad")
        return engine::GradientSpread::Pad;
    if (text == "reflect")
        return engine::GradientSpread::Reflect;
    if (text == "repeat")
        return engine::GradientSpread::Repeat;
    return GradientError{ownerOf(chain, "spreadMethod"),
                         "bad spreadMethod '" + std::string(text) + "'"};
}

// One <stop>; its offset never falls below `previousOffset`, as SVG raises a
// smaller one to the last.
Resolved<engine::GradientStop> readStop(const pugi::xml_node& s, double previousOffset,
                                        double opacity) {
    const std::string_view offsetText = s.attribute("offset").as_string("0");
    // Offsets go through the same parser as opacities, so its syntax and range hold for both.
    const auto offset = parseOpacity(offsetText);
    if (!offset)
        return GradientError{s, "bad stop offset '" + std::string(offsetText) + "'"};
    const ElementProperties props(s);
    const std::string_view colorText = props.get("stop-color").value_or("black");
    // parseColor returns nothing for currentColor, so it is handled first and becomes a default
    // Color instead of an error.
    const auto color = colorText == "currentColor" ? engine::Color{} : parseColor(colorText);
    if (!color)
        return GradientError{s, "bad value '" + std::string(colorText) + "' for stop-color"};
    const std::string_view opacityText = props.get("stop-opacity").value_or("1");
    const auto stopOpacity = parseOpacity(opacityText);
    if (!stopOpacity)
        return GradientError{s, "bad value '" + std::string(opacityText) + "' for stop-opacity"};
    engine::GradientStop stop;
    // Stops at 0.6 and then 0.4 come out as 0.6 and 0.6, a sharp change of colour at that point.
    // This keeps the list in rising order.
    stop.offset = std::max(*offset, previousOffset);
    stop.color = *color;
    // Replaces the colour's alpha with both opacities combined: 0.5 times 0.5 gives 63.75, rounded
    // to 64. The product must lie between 0 and 1 to fit the byte.
    stop.color.a = static_cast<std::uint8_t>(std::lround(*stopOpacity * opacity * 255));
    return stop;
}

// The stops of the nearest gradient of the chain that has any.
Resolved<std::vector<engine::GradientStop>> stopsOf(const Chain& chain, double opacity) {
    // Stops come as a whole set from one gradient and are never merged along the chain.
    const auto holder = std::find_if(chain.begin(), chain.end(),
                                     [](const pugi::xml_node& g) { return bool(g.child("stop")); });
    std::vector<engine::GradientStop> stops;
    // No stops anywhere is not an error; resolve() turns the empty list into an empty paint.
    if (holder == chain.end())
        return stops;
    for (const pugi::xml_node& s : holder->children("stop")) {
        // The first stop has no predecessor, so its lower limit is 0.
        auto stop = readStop(s, stops.empty() ? 0.0 : stops.back().offset, opacity);
        if (!stop)
            return std::move(stop).takeError();
        stops.push_back(*stop);
    }
    return stops;
}

// Reads the chain's coordinates: percentages of the box (a unit square in
// gradient space) or of the document's viewport.
class Coordinates {
  public:
    Coordinates(const Chain& chain, const Rect& frame) : chain_(chain), frame_(frame) {}

    // Lets a caller tell a missing attribute from a given one when the default is another
    // coordinate rather than a fixed text.
    bool has(const char* name) const { return bool(inherited(chain_, name)); }

    Resolved<double> operator()(const char* name, std::string_view fallback, Axis axis) const {
        const std::string_view text = valueOf(chain_, name, fallback);
        auto value = parseLength(text, axis, frame_);
        // The error names the gradient that wrote the bad value, which may be one farther along
        // the chain than the one the paint names.
        if (!value)
            return GradientError{ownerOf(chain_, name),
                                 badLengthMessage(name, text, value.error())};
        return *value;
    }

  private:
    // Held by reference, so the chain must outlive this object; resolve() keeps it as a local for
    // that long.
    const Chain& chain_;
    Rect frame_;
};

// What both gradient kinds share, gathered once and handed over by value so the stops can be moved
// into the paint.
struct Common {
    Affine transform;
    engine::GradientSpread spread = engine::GradientSpread::Pad;
    std::vector<engine::GradientStop> stops;
};

Resolved<engine::Paint> linearGradient(const Coordinates& at, Common common) {
    // The defaults run from (0%, 0%) to (100%, 0%), a horizontal gradient from left to right.
    const auto x1 = at("x1", "0%", Axis::X);
    if (!x1)
        return x1.error();
    const auto y1 = at("y1", "0%", Axis::Y);
    if (!y1)
        return y1.error();
    const auto x2 = at("x2", "100%", Axis::X);
    if (!x2)
        return x2.error();
    const auto y2 = at("y2", "0%", Axis::Y);
    if (!y2)
        return y2.error();
    engine::LinearGradient g;
    g.start = {*x1, *y1};
    g.end = {*x2, *y2};
    g.transform = common.transform;
    g.spread = common.spread;
    g.stops = std::move(common.stops);
    return engine::Paint{std::move(g)};
}

Resolved<engine::Paint> radialGradient(const Chain& chain, const Coordinates& at, Common common) {
    const auto cx = at("cx", "50%", Axis::X);
    if (!cx)
        return cx.error();
    const auto cy = at("cy", "50%", Axis::Y);
    if (!cy)
        return cy.error();
    const auto r = at("r", "50%", Axis::Diagonal);
    if (!r)
        return r.error();
    // The focal point defaults to the centre.
    const auto fx = at.has("fx") ? at("fx", "", Axis::X) : cx;
    if (!fx)
        return fx.error();
    const auto fy = at.has("fy") ? at("fy", "", Axis::Y) : cy;
    if (!fy)
        return fy.error();
    // Zero is let through; only a radius below zero is an error.
    if (*r < 0)
        return GradientError{ownerOf(chain, "r"), "negative radius"};
    engine::RadialGradient g;
    g.center = {*cx, *cy};
    g.radius = *r;
    g.focal = {*fx, *fy};
    g.transform = common.transform;
    g.spread = common.spread;
    g.stops = std::move(common.stops);
    return engine::Paint{std::move(g)};
}

} // namespace

// Combines the shape's opacity into the stops, so the returned paint already includes it. bbox
// matters only when the gradient uses box units; otherwise coordinates are read against viewport_.
engine::Result<engine::Paint, GradientError>
GradientResolver::resolve(std::string_view id, const Rect& bbox, double opacity) const {
    const auto chain = gradientChain(ids_, id);
    if (!chain)
        return chain.error();
    const auto boxUnits = boundingBoxUnits(*chain);
    if (!boxUnits)
        return boxUnits.error();
    // Bad units are still reported for an empty box, but a bad transform, spread, stop or
    // coordinate is not, as those are read later.
    if (*boxUnits && bbox.empty())
        return engine::Paint{}; // a box of no size has no gradient space: nothing is painted
    const auto transform = gradientSpace(*chain, *boxUnits, bbox);
    if (!transform)
        return transform.error();
    const auto spread = spreadOf(*chain);
    if (!spread)
        return spread.error();
    auto stops = stopsOf(*chain, opacity);
    if (!stops)
        return stops.error();
    if (stops->empty())
        return engine::Paint{};
    // One stop has nothing to blend with, so it fills the shape evenly, with its alpha already
    // combined. Coordinates are not read, so bad ones go unreported.
    if (stops->size() == 1)
        return engine::Paint{stops->front().color};

    // In box units 50% becomes 0.5, which the transform then stretches over the shape. In user
    // units percentages are taken of the viewport.
    const Coordinates at(*chain, *boxUnits ? Rect{0, 0, 1, 1} : viewport_);
    // Moves the stops out, so the checks on their number have to come before this.
    Common common{*transform, *spread, std::move(stops).take()};
    // The named gradient alone decides the kind: a linear one that inherits from a radial one
    // stays linear and takes its stops, but never reads its cx or r.
    if (std::string_view(chain->front().name()) == "linearGradient")
        return linearGradient(at, std::move(common));
    return radialGradient(*chain, at, std::move(common));
}

} // namespace artc
