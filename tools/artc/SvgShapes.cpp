#include "artc/SvgShapes.h"

#include "artc/NumberScanner.h"
#include "artc/PathData.h"
#include "artc/SvgLength.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace artc {

using engine::Errors;
using engine::Path;

namespace {

// The cubic control distance that approximates a quarter circle.
constexpr double kKappa = 0.5522847498307936;

void addEllipse(Path& p, double cx, double cy, double rx, double ry) {
    const double kx = rx * kKappa, ky = ry * kKappa;
    p.moveTo({cx + rx, cy});
    p.cubicTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    p.cubicTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    p.cubicTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    p.cubicTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
    p.close();
}

void addRect(Path& p, double x, double y, double w, double h, double rx, double ry) {
    if (rx <= 0 || ry <= 0) {
        p.moveTo({x, y});
        p.lineTo({x + w, y});
        p.lineTo({x + w, y + h});
        p.lineTo({x, y + h});
        p.close();
        return;
    }
    const double kx = rx * kKappa, ky = ry * kKappa, r = x + w, b = y + h;
    p.moveTo({x + rx, y});
    p.lineTo({r - rx, y});
    p.cubicTo({r - rx + kx, y}, {r, y + ry - ky}, {r, y + ry});
    p.lineTo({r, b - ry});
    p.cubicTo({r, b - ry + ky}, {r - rx + kx, b}, {r - rx, b});
    p.lineTo({x + rx, b});
    p.cubicTo({x + rx - kx, b}, {x, b - ry + ky}, {x, b - ry});
    p.lineTo({x, y + ry});
    p.cubicTo({x, y + ry - ky}, {x + rx - kx, y}, {x + rx, y});
    p.close();
}

// A radius that is absent (read as -1) or negative takes the other's value.
void pairRadii(double& rx, double& ry) {
    if (rx < 0)
        rx = ry;
    if (ry < 0)
        ry = rx;
}

Path pathOutline(const pugi::xml_node& el, const LengthAttributes&, Errors& problems) {
    auto parsed = parsePathData(el.attribute("d").value());
    if (!parsed) {
        problems.push_back("bad path data: " + parsed.error().message);
        return {};
    }
    return std::move(parsed).take();
}

Path rectOutline(const pugi::xml_node&, const LengthAttributes& length, Errors& problems) {
    const double x = length("x", Axis::X, 0), y = length("y", Axis::Y, 0);
    const double w = length("width", Axis::X, 0), h = length("height", Axis::Y, 0);
    double rx = length("rx", Axis::X, -1), ry = length("ry", Axis::Y, -1);
    if (w < 0 || h < 0) {
        problems.push_back("negative width or height");
        return {};
    }
    pairRadii(rx, ry);
    Path p;
    if (w > 0 && h > 0)
        addRect(p, x, y, w, h, std::min(rx, w / 2), std::min(ry, h / 2));
    return p;
}

Path ellipseFrom(double cx, double cy, double rx, double ry, Errors& problems) {
    if (rx < 0 || ry < 0) {
        problems.push_back("negative radius");
        return {};
    }
    Path p;
    if (rx > 0 && ry > 0)
        addEllipse(p, cx, cy, rx, ry);
    return p;
}

Path circleOutline(const pugi::xml_node&, const LengthAttributes& length, Errors& problems) {
    const double cx = length("cx", Axis::X, 0), cy = length("cy", Axis::Y, 0);
    const double r = length("r", Axis::Diagonal, 0);
    return ellipseFrom(cx, cy, r, r, problems);
}

Path ellipseOutline(const pugi::xml_node&, const LengthAttributes& length, Errors& problems) {
    const double cx = length("cx", Axis::X, 0), cy = length("cy", Axis::Y, 0);
    double rx = length("rx", Axis::X, -1), ry = length("ry", Axis::Y, -1);
    if (rx < 0 && ry < 0)
        rx = ry = 0;
    pairRadii(rx, ry);
    return ellipseFrom(cx, cy, rx, ry, problems);
}

Path lineOutline(const pugi::xml_node&, const LengthAttributes& length, Errors&) {
    Path p;
    p.moveTo({length("x1", Axis::X, 0), length("y1", Axis::Y, 0)});
    p.lineTo({length("x2", Axis::X, 0), length("y2", Axis::Y, 0)});
    return p;
}

// The coordinates of a `points` list, in pairs.
Path pointsOutline(const pugi::xml_node& el, Errors& problems) {
    NumberScanner s(el.attribute("points").value());
    std::vector<double> v;
    s.skipSpaces();
    while (!s.atEnd()) {
        const auto x = s.number();
        if (!x) {
            problems.push_back("bad points at position " + std::to_string(s.position()));
            return {};
        }
        v.push_back(*x);
        s.skipSeparator();
    }
    if (v.size() % 2 != 0) {
        problems.push_back("odd number of coordinates in points");
        return {};
    }
    Path p;
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        if (i == 0)
            p.moveTo({v[i], v[i + 1]});
        else
            p.lineTo({v[i], v[i + 1]});
    }
    return p;
}

Path polylineOutline(const pugi::xml_node& el, const LengthAttributes&, Errors& problems) {
    return pointsOutline(el, problems);
}

Path polygonOutline(const pugi::xml_node& el, const LengthAttributes&, Errors& problems) {
    Path p = pointsOutline(el, problems);
    if (!p.empty())
        p.close();
    return p;
}

using OutlineReader = Path (*)(const pugi::xml_node&, const LengthAttributes&, Errors&);

struct ShapeKind {
    std::string_view tag;
    OutlineReader read;
};

constexpr ShapeKind kShapes[] = {
    {"path", pathOutline},       {"rect", rectOutline}, {"circle", circleOutline},
    {"ellipse", ellipseOutline}, {"line", lineOutline}, {"polyline", polylineOutline},
    {"polygon", polygonOutline},
};

} // namespace

engine::Result<Path, Errors> shapeOutline(const pugi::xml_node& element,
                                          const engine::Rect& viewport) {
    const std::string_view tag = element.name();
    const auto kind = std::find_if(std::begin(kShapes), std::end(kShapes),
                                   [&](const ShapeKind& k) { return k.tag == tag; });
    if (kind == std::end(kShapes))
        return Errors{std::string(tag) + " is not a shape element"};
    Errors problems;
    const LengthAttributes length(element, viewport, problems);
    Path outline = kind->read(element, length, problems);
    if (!problems.empty())
        return problems;
    return outline;
}

} // namespace artc
