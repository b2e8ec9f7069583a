#include "artc/SvgGradients.h"

#include "artc/NumberScanner.h"
#include "artc/SvgColor.h"
#include "artc/SvgStyle.h"
#include "artc/SvgTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace artc {

using engine::Affine;

namespace {

bool isGradient(const pugi::xml_node& n) {
    const std::string_view name = n.name();
    return name == "linearGradient" || name == "radialGradient";
}

std::string_view hrefOf(const pugi::xml_node& n) {
    const pugi::xml_attribute a = n.attribute("href");
    return a ? a.value() : n.attribute("xlink:href").value();
}

enum class Axis { X, Y, Diagonal };

} // namespace

std::optional<engine::Paint> GradientResolver::resolve(std::string_view id,
                                                       const engine::Rect& bbox, double opacity,
                                                       std::string& problem) const {
    const auto found = ids_.find(std::string(id));
    if (found == ids_.end() || !isGradient(found->second)) {
        problem = "unknown gradient '#" + std::string(id) + "'";
        return std::nullopt;
    }
    // The chain of gradients this one inherits from, nearest first.
    std::vector<pugi::xml_node> chain{found->second};
    for (std::string_view href = hrefOf(chain.back()); href.starts_with('#');
         href = hrefOf(chain.back())) {
        const auto next = ids_.find(std::string(href.substr(1)));
        if (next == ids_.end() || !isGradient(next->second)) {
            problem = "gradient '#" + std::string(id) + "' refers to unknown gradient '" +
                      std::string(href) + "'";
            return std::nullopt;
        }
        if (std::find(chain.begin(), chain.end(), next->second) != chain.end()) {
            problem = "gradient '#" + std::string(id) + "' refers to itself";
            return std::nullopt;
        }
        chain.push_back(next->second);
    }
    const auto attr = [&](const char* name) -> std::optional<std::string_view> {
        for (const pugi::xml_node& g : chain)
            if (const pugi::xml_attribute a = g.attribute(name))
                return std::string_view(a.value());
        return std::nullopt;
    };

    const bool boxUnits = attr("gradientUnits").value_or("objectBoundingBox") != "userSpaceOnUse";
    if (boxUnits && bbox.empty())
        return engine::Paint{}; // a box of no size has no gradient space: nothing is painted
    bool bad = false;
    const auto coord = [&](const char* name, std::string_view fallback, Axis axis) {
        std::string_view v = attr(name).value_or(fallback);
        bool percent = false;
        if (v.ends_with('%')) {
            percent = true;
            v.remove_suffix(1);
        }
        const auto n = parseNumber(v);
        if (!n) {
            if (!bad)
                problem = "bad value '" + std::string(attr(name).value_or(fallback)) + "' for " +
                          name + " of gradient '#" + std::string(id) + "'";
            bad = true;
            return 0.0;
        }
        if (!percent)
            return *n;
        if (boxUnits)
            return *n / 100;
        const double w = viewport_.w, h = viewport_.h;
        const double size = axis == Axis::X   ? w
                            : axis == Axis::Y ? h
                                              : std::sqrt((w * w + h * h) / 2);
        return *n / 100 * size;
    };

    Affine transform;
    if (const auto t = attr("gradientTransform")) {
        const auto parsed = parseTransform(*t);
        if (!parsed) {
            problem = "bad gradientTransform '" + std::string(*t) + "' of gradient '#" +
                      std::string(id) + "'";
            return std::nullopt;
        }
        transform = *parsed;
    }
    if (boxUnits)
        transform = Affine{bbox.w, 0, 0, bbox.h, bbox.x, bbox.y} * transform;

    engine::GradientSpread spread = engine::GradientSpread::Pad;
    const std::string_view spreadText = attr("spreadMethod").value_or("pad");
    if (spreadText == "reflect")
        spread = engine::GradientSpread::Reflect;
    else if (spreadText == "repeat")
        spread = engine::GradientSpread::Repeat;
    else if (spreadText != "pad") {
        problem = "bad spreadMethod '" + std::string(spreadText) + "' of gradient '#" +
                  std::string(id) + "'";
        return std::nullopt;
    }

    // Stops come from the nearest gradient in the chain that has any.
    std::vector<engine::GradientStop> stops;
    for (const pugi::xml_node& g : chain) {
        for (const pugi::xml_node& s : g.children("stop")) {
            const ElementProperties props(s);
            engine::GradientStop stop;
            const std::string_view offsetText = s.attribute("offset").as_string("0");
            const auto offset = parseOpacity(offsetText);
            if (!offset) {
                problem = "bad stop offset '" + std::string(offsetText) + "' in gradient '#" +
                          std::string(id) + "'";
                return std::nullopt;
            }
            // Offsets never decrease: a smaller one is raised to the last.
            stop.offset = std::max(*offset, stops.empty() ? 0.0 : stops.back().offset);
            const std::string_view colorText = props.get("stop-color").value_or("black");
            const auto color =
                colorText == "currentColor" ? engine::Color{} : parseColor(colorText);
            const auto stopOpacity = parseOpacity(props.get("stop-opacity").value_or("1"));
            if (!color || !stopOpacity) {
                problem = "bad stop colour or opacity in gradient '#" + std::string(id) + "'";
                return std::nullopt;
            }
            stop.color = *color;
            stop.color.a = static_cast<std::uint8_t>(std::lround(*stopOpacity * opacity * 255));
            stops.push_back(stop);
        }
        if (!stops.empty())
            break;
    }
    if (stops.empty())
        return engine::Paint{};
    if (stops.size() == 1)
        return engine::Paint{stops.front().color};

    if (std::string_view(found->second.name()) == "linearGradient") {
        engine::LinearGradient g;
        g.start = {coord("x1", "0%", Axis::X), coord("y1", "0%", Axis::Y)};
        g.end = {coord("x2", "100%", Axis::X), coord("y2", "0%", Axis::Y)};
        g.transform = transform;
        g.spread = spread;
        g.stops = std::move(stops);
        if (bad)
            return std::nullopt;
        return engine::Paint{std::move(g)};
    }
    engine::RadialGradient g;
    g.center = {coord("cx", "50%", Axis::X), coord("cy", "50%", Axis::Y)};
    g.radius = coord("r", "50%", Axis::Diagonal);
    const std::string cxText(attr("cx").value_or("50%")), cyText(attr("cy").value_or("50%"));
    g.focal = {coord("fx", cxText, Axis::X), coord("fy", cyText, Axis::Y)};
    g.transform = transform;
    g.spread = spread;
    g.stops = std::move(stops);
    if (bad)
        return std::nullopt;
    if (g.radius < 0) {
        problem = "negative radius of gradient '#" + std::string(id) + "'";
        return std::nullopt;
    }
    return engine::Paint{std::move(g)};
}

} // namespace artc
