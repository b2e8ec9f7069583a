#include "artc/SvgStyle.h"

#include "artc/NumberScanner.h"
#include "artc/SvgColor.h"

#include <algorithm>
#include <cctype>

namespace artc {

namespace {

// A length in user units: a number, optionally followed by "px".
std::optional<double> parseLength(std::string_view text) {
    text = trim(text);
    if (text.ends_with("px"))
        text.remove_suffix(2);
    return parseNumber(text);
}

} // namespace

std::optional<PaintSpec> parsePaint(std::string_view text) {
    text = trim(text);
    if (text == "none")
        return PaintSpec{};
    if (text == "currentColor" || text == "currentcolor")
        return PaintSpec{PaintSpec::Kind::CurrentColor, {}, {}};
    if (text.starts_with("url(")) {
        const auto close = text.find(')');
        if (close == std::string_view::npos)
            return std::nullopt;
        std::string_view ref = trim(text.substr(4, close - 4));
        if (ref.size() >= 2 && (ref.front() == '\'' || ref.front() == '"') &&
            ref.back() == ref.front())
            ref = ref.substr(1, ref.size() - 2);
        if (!ref.starts_with('#') || ref.size() < 2)
            return std::nullopt;
        return PaintSpec{PaintSpec::Kind::Url, {}, std::string(ref.substr(1))};
    }
    if (const auto c = parseColor(text))
        return PaintSpec{PaintSpec::Kind::Solid, *c, {}};
    return std::nullopt;
}

std::optional<double> parseOpacity(std::string_view text) {
    text = trim(text);
    bool percent = false;
    if (text.ends_with('%')) {
        percent = true;
        text.remove_suffix(1);
    }
    auto v = parseNumber(text);
    if (!v)
        return std::nullopt;
    return std::clamp(percent ? *v / 100 : *v, 0.0, 1.0);
}

ElementProperties::ElementProperties(const pugi::xml_node& element) : element_(element) {
    const std::string_view style = element.attribute("style").as_string();
    std::size_t pos = 0;
    while (pos < style.size()) {
        std::size_t end = style.find(';', pos);
        if (end == std::string_view::npos)
            end = style.size();
        const std::string_view decl = style.substr(pos, end - pos);
        const std::size_t colon = decl.find(':');
        if (colon != std::string_view::npos) {
            std::string_view value = trim(decl.substr(colon + 1));
            if (value.ends_with("!important"))
                value = trim(value.substr(0, value.size() - 10));
            declarations_.emplace_back(std::string(trim(decl.substr(0, colon))),
                                       std::string(value));
        }
        pos = end + 1;
    }
}

std::optional<std::string_view> ElementProperties::get(std::string_view property) const {
    // The last declaration of a property wins, as in CSS.
    for (auto it = declarations_.rbegin(); it != declarations_.rend(); ++it)
        if (it->first == property)
            return std::string_view(it->second);
    const pugi::xml_attribute a = element_.attribute(std::string(property).c_str());
    if (a)
        return std::string_view(a.value());
    return std::nullopt;
}

Style resolveStyle(const pugi::xml_node& element, const Style& parent,
                   std::vector<std::string>& problems) {
    const ElementProperties props(element);
    Style s = parent;
    s.opacity = 1;
    s.displayed = true;

    // Calls `apply` with the property's value unless it is absent or
    // "inherit"; a false return is reported as a bad value.
    const auto with = [&](std::string_view name, auto apply) {
        const auto v = props.get(name);
        if (!v || trim(*v) == "inherit")
            return;
        if (!apply(trim(*v)))
            problems.push_back("bad value '" + std::string(*v) + "' for " + std::string(name));
    };
    const auto paint = [](PaintSpec& out) {
        return [&out](std::string_view v) {
            const auto p = parsePaint(v);
            if (p)
                out = *p;
            return p.has_value();
        };
    };
    const auto opacity = [](double& out) {
        return [&out](std::string_view v) {
            const auto o = parseOpacity(v);
            if (o)
                out = *o;
            return o.has_value();
        };
    };

    with("color", [&](std::string_view v) {
        const auto c = parseColor(v);
        if (c)
            s.color = *c;
        return c.has_value();
    });
    with("fill", paint(s.fill));
    with("stroke", paint(s.stroke));
    with("fill-opacity", opacity(s.fillOpacity));
    with("stroke-opacity", opacity(s.strokeOpacity));
    with("opacity", opacity(s.opacity));
    with("stroke-width", [&](std::string_view v) {
        const auto w = parseLength(v);
        if (!w || *w < 0)
            return false;
        s.strokeStyle.width = *w;
        return true;
    });
    with("stroke-miterlimit", [&](std::string_view v) {
        const auto m = parseNumber(v);
        if (!m || *m < 1)
            return false;
        s.strokeStyle.miterLimit = *m;
        return true;
    });
    with("stroke-linecap", [&](std::string_view v) {
        if (v == "butt")
            s.strokeStyle.cap = engine::LineCap::Butt;
        else if (v == "round")
            s.strokeStyle.cap = engine::LineCap::Round;
        else if (v == "square")
            s.strokeStyle.cap = engine::LineCap::Square;
        else
            return false;
        return true;
    });
    with("stroke-linejoin", [&](std::string_view v) {
        // miter-clip and arcs (SVG 2) fall back to a miter, as browsers do.
        if (v == "miter" || v == "miter-clip" || v == "arcs")
            s.strokeStyle.join = engine::LineJoin::Miter;
        else if (v == "round")
            s.strokeStyle.join = engine::LineJoin::Round;
        else if (v == "bevel")
            s.strokeStyle.join = engine::LineJoin::Bevel;
        else
            return false;
        return true;
    });
    with("fill-rule", [&](std::string_view v) {
        if (v == "nonzero")
            s.fillRule = engine::FillRule::NonZero;
        else if (v == "evenodd")
            s.fillRule = engine::FillRule::EvenOdd;
        else
            return false;
        return true;
    });
    with("display", [&](std::string_view v) {
        s.displayed = v != "none";
        return true;
    });
    with("visibility", [&](std::string_view v) {
        if (v == "visible")
            s.visible = true;
        else if (v == "hidden" || v == "collapse")
            s.visible = false;
        else
            return false;
        return true;
    });
    return s;
}

} // namespace artc
