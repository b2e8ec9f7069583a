#include "artc/SvgLoader.h"

#include "artc/NumberScanner.h"
#include "artc/PathData.h"
#include "artc/SvgGradients.h"
#include "artc/SvgStyle.h"
#include "artc/SvgTransform.h"
#include "artc/TextFile.h"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>
#include <vector>

namespace artc {

using engine::Affine;
using engine::ArtNode;
using engine::Path;
using engine::Point;
using engine::Rect;
using engine::ShapeItem;

namespace {

// The cubic control distance that approximates a quarter circle.
constexpr double kKappa = 0.5522847498307936;

// Elements that draw nothing themselves and are read only when referenced.
bool isNonRendering(std::string_view name) {
    return name == "defs" || name == "symbol" || name == "linearGradient" ||
           name == "radialGradient" || name == "stop" || name == "title" || name == "desc" ||
           name == "metadata" || name == "style" || name == "script";
}

bool isShapeElement(std::string_view name) {
    return name == "path" || name == "rect" || name == "circle" || name == "ellipse" ||
           name == "line" || name == "polyline" || name == "polygon";
}

std::string_view hrefOf(const pugi::xml_node& n) {
    const pugi::xml_attribute a = n.attribute("href");
    return a ? a.value() : n.attribute("xlink:href").value();
}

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

Path translatedPath(const Path& path, Point d) {
    Path out;
    const auto& pts = path.points();
    std::size_t i = 0;
    for (engine::PathVerb v : path.verbs()) {
        switch (v) {
        case engine::PathVerb::MoveTo:
            out.moveTo(pts[i++] + d);
            break;
        case engine::PathVerb::LineTo:
            out.lineTo(pts[i++] + d);
            break;
        case engine::PathVerb::CubicTo:
            out.cubicTo(pts[i] + d, pts[i + 1] + d, pts[i + 2] + d);
            i += 3;
            break;
        case engine::PathVerb::Close:
            out.close();
            break;
        }
    }
    return out;
}

engine::Paint translatedPaint(engine::Paint p, Point d) {
    const Affine t = Affine::translation(d.x, d.y);
    if (auto* lg = std::get_if<engine::LinearGradient>(&p))
        lg->transform = t * lg->transform;
    else if (auto* rg = std::get_if<engine::RadialGradient>(&p))
        rg->transform = t * rg->transform;
    return p;
}

bool isPlainShape(const ArtNode& n) {
    return n.kind == ArtNode::Kind::Shape && n.name.empty() && n.transform == Affine{} &&
           n.opacity == 1;
}

enum class Axis { X, Y, Diagonal };

class SvgBuilder {
  public:
    SvgBuilder(std::string_view text, const std::string& fileName)
        : text_(text), lines_(text), fileName_(fileName) {}

    SvgLoadResult run(const std::string& documentId) {
        SvgLoadResult result;
        const pugi::xml_parse_result parsed =
            xml_.load_buffer(text_.data(), text_.size(), pugi::parse_default);
        if (!parsed) {
            diag_.errors.push_back({fileName_, lines_.lineAt(parsed.offset),
                                    std::string("XML error: ") + parsed.description()});
            result.diagnostics = diag_;
            return result;
        }
        const pugi::xml_node root = xml_.document_element();
        if (std::string_view(root.name()) != "svg") {
            error(root, std::string("the document element is <") + root.name() + ">, not <svg>");
            result.diagnostics = diag_;
            return result;
        }
        indexIds(root);

        engine::ArtDocument doc;
        doc.id = documentId;
        doc.viewBox = viewBoxOf(root);
        viewport_ = doc.viewBox;
        gradients_.emplace(ids_, viewport_);
        std::vector<std::string> problems;
        const Style rootStyle = resolveStyle(root, Style{}, problems);
        report(root, problems);
        doc.root.kind = ArtNode::Kind::Group;
        buildChildren(root, rootStyle, doc.root);
        doc.root.opacity = rootStyle.opacity;

        if (diag_.ok())
            result.document = std::move(doc);
        result.diagnostics = diag_;
        return result;
    }

  private:
    int lineOf(const pugi::xml_node& n) const { return lines_.lineAt(n.offset_debug()); }

    std::string describe(const pugi::xml_node& n) const {
        std::string s = std::string("<") + n.name();
        if (const pugi::xml_attribute id = n.attribute("id"))
            s += std::string(" id=\"") + id.value() + "\"";
        return s + ">";
    }

    void error(const pugi::xml_node& n, const std::string& message) {
        diag_.errors.push_back({fileName_, lineOf(n), describe(n) + ": " + message});
    }
    void warning(const pugi::xml_node& n, const std::string& message) {
        diag_.warnings.push_back({fileName_, lineOf(n), describe(n) + ": " + message});
    }
    void report(const pugi::xml_node& n, std::vector<std::string>& problems) {
        for (const std::string& p : problems)
            error(n, p);
        problems.clear();
    }

    void indexIds(const pugi::xml_node& root) {
        std::vector<pugi::xml_node> stack{root};
        while (!stack.empty()) {
            const pugi::xml_node n = stack.back();
            stack.pop_back();
            if (const pugi::xml_attribute id = n.attribute("id")) {
                const std::string name = id.value();
                if (name.empty()) {
                    error(n, "empty id");
                } else {
                    const auto [it, added] = ids_.emplace(name, n);
                    if (!added)
                        error(n, "duplicate id '" + name + "' (first at line " +
                                     std::to_string(lineOf(it->second)) + ")");
                }
            }
            // Pushed in reverse so that ids are met in document order.
            std::vector<pugi::xml_node> kids;
            for (const pugi::xml_node& c : n.children())
                if (c.type() == pugi::node_element)
                    kids.push_back(c);
            stack.insert(stack.end(), kids.rbegin(), kids.rend());
        }
    }

    std::optional<Rect> parseViewBox(const pugi::xml_node& n) {
        const pugi::xml_attribute a = n.attribute("viewBox");
        if (!a)
            return std::nullopt;
        NumberScanner s(a.value());
        double v[4] = {};
        s.skipSpaces();
        for (int i = 0; i < 4; ++i) {
            if (i > 0)
                s.skipSeparator();
            const auto x = s.number();
            if (!x) {
                error(n, std::string("bad viewBox '") + a.value() + "'");
                return std::nullopt;
            }
            v[i] = *x;
        }
        s.skipSpaces();
        if (!s.atEnd() || v[2] <= 0 || v[3] <= 0) {
            error(n, std::string("bad viewBox '") + a.value() + "'");
            return std::nullopt;
        }
        return Rect{v[0], v[1], v[2], v[3]};
    }

    Rect viewBoxOf(const pugi::xml_node& root) {
        if (root.attribute("viewBox"))
            return parseViewBox(root).value_or(Rect{});
        const auto w = length(root, "width", Axis::X, -1);
        const auto h = length(root, "height", Axis::Y, -1);
        if (w <= 0 || h <= 0) {
            error(root, "needs a viewBox or a width and height");
            return {};
        }
        return {0, 0, w, h};
    }

    // A length attribute in user units (a number, "px", or a percentage of
    // the document's frame); `fallback` when absent, with an error when bad.
    double length(const pugi::xml_node& n, const char* name, Axis axis, double fallback) {
        const pugi::xml_attribute a = n.attribute(name);
        if (!a)
            return fallback;
        std::string_view v = a.value();
        double scale = 1;
        if (v.ends_with('%')) {
            v.remove_suffix(1);
            const double w = viewport_.w, h = viewport_.h;
            scale = (axis == Axis::X   ? w
                     : axis == Axis::Y ? h
                                       : std::sqrt((w * w + h * h) / 2)) /
                    100;
        } else if (v.ends_with("px")) {
            v.remove_suffix(2);
        }
        const auto x = parseNumber(v);
        if (!x) {
            error(n, std::string("bad value '") + a.value() + "' for " + name);
            return fallback;
        }
        return *x * scale;
    }

    std::optional<Affine> transformOf(const pugi::xml_node& n) {
        const pugi::xml_attribute a = n.attribute("transform");
        if (!a)
            return Affine{};
        const auto t = parseTransform(a.value());
        if (!t)
            error(n, std::string("bad transform '") + a.value() + "'");
        return t;
    }

    void buildChildren(const pugi::xml_node& parent, const Style& style, ArtNode& into) {
        for (const pugi::xml_node& c : parent.children()) {
            if (c.type() != pugi::node_element)
                continue;
            std::optional<ArtNode> node = buildElement(c, style);
            if (!node)
                continue;
            // Runs of unnamed, unplaced shapes are drawn as one shape: fewer
            // display objects to visit, the same pixels.
            if (isPlainShape(*node) && !into.children.empty() &&
                isPlainShape(into.children.back())) {
                auto merged = std::make_shared<std::vector<ShapeItem>>(*into.children.back().items);
                merged->insert(merged->end(), node->items->begin(), node->items->end());
                into.children.back().items = std::move(merged);
                continue;
            }
            into.children.push_back(std::move(*node));
        }
    }

    std::optional<ArtNode> buildElement(const pugi::xml_node& el, const Style& parentStyle) {
        const std::string_view name = el.name();
        if (isNonRendering(name))
            return std::nullopt;
        // Editors' own elements (sodipodi:namedview, inkscape:...) carry no
        // artwork.
        if (name.find(':') != std::string_view::npos)
            return std::nullopt;
        const bool group = name == "g" || name == "a" || name == "switch";
        if (!group && !isShapeElement(name) && name != "use" && name != "svg") {
            warning(el, "element not supported, skipped");
            return std::nullopt;
        }
        std::vector<std::string> problems;
        const Style style = resolveStyle(el, parentStyle, problems);
        report(el, problems);
        if (!style.displayed)
            return std::nullopt;
        const auto transform = transformOf(el);
        if (!transform)
            return std::nullopt;

        std::optional<ArtNode> node;
        if (group) {
            node.emplace();
            buildChildren(el, style, *node);
        } else if (name == "use") {
            node = buildUse(el, style);
        } else if (name == "svg") {
            node = buildViewport(el, el, style);
        } else {
            node = buildShape(el, style);
        }
        if (!node)
            return std::nullopt;
        node->name = el.attribute("id").value();
        node->transform = *transform * node->transform;
        node->opacity = style.opacity;
        if (!node->name.empty())
            placeOriginAtArtwork(*node);
        return node;
    }

    // A symbol or nested svg drawn at x, y, its viewBox mapped onto its width
    // and height when both are given (centred, aspect kept, as by default).
    std::optional<ArtNode> buildViewport(const pugi::xml_node& placer,
                                         const pugi::xml_node& content, const Style& style) {
        ArtNode node;
        const double x = length(placer, "x", Axis::X, 0), y = length(placer, "y", Axis::Y, 0);
        Affine t = Affine::translation(x, y);
        if (const auto vb = parseViewBox(content)) {
            const pugi::xml_node sizer = placer.attribute("width") ? placer : content;
            const double w = length(sizer, "width", Axis::X, -1);
            const double h = length(sizer, "height", Axis::Y, -1);
            if (w > 0 && h > 0) {
                const double s = std::min(w / vb->w, h / vb->h);
                t = t * Affine::translation((w - vb->w * s) / 2, (h - vb->h * s) / 2) *
                    Affine::scaling(s, s);
            }
            t = t * Affine::translation(-vb->x, -vb->y);
        }
        node.transform = t;
        buildChildren(content, style, node);
        return node;
    }

    std::optional<ArtNode> buildUse(const pugi::xml_node& use, const Style& style) {
        const std::string_view href = hrefOf(use);
        if (!href.starts_with('#')) {
            error(use, "needs an href to an element of this document, as \"#id\"");
            return std::nullopt;
        }
        const auto found = ids_.find(std::string(href.substr(1)));
        if (found == ids_.end()) {
            error(use, "unknown reference '" + std::string(href) + "'");
            return std::nullopt;
        }
        const pugi::xml_node target = found->second;
        for (pugi::xml_node a = use; a; a = a.parent())
            if (a == target) {
                error(use, "'" + std::string(href) + "' contains this use");
                return std::nullopt;
            }
        if (std::find(useStack_.begin(), useStack_.end(), target) != useStack_.end()) {
            error(use, "'" + std::string(href) + "' is used inside itself");
            return std::nullopt;
        }
        useStack_.push_back(target);
        std::optional<ArtNode> node;
        if (std::string_view(target.name()) == "symbol") {
            std::vector<std::string> problems;
            const Style symbolStyle = resolveStyle(target, style, problems);
            report(target, problems);
            node = buildViewport(use, target, symbolStyle);
        } else {
            // The use names the instance; the referenced element is its
            // content, drawn at x, y.
            std::optional<ArtNode> content = buildElement(target, style);
            if (content) {
                content->name.clear();
                node.emplace();
                node->transform =
                    Affine::translation(length(use, "x", Axis::X, 0), length(use, "y", Axis::Y, 0));
                node->children.push_back(std::move(*content));
            }
        }
        useStack_.pop_back();
        return node;
    }

    std::optional<Path> shapePath(const pugi::xml_node& el) {
        const std::string_view name = el.name();
        Path p;
        if (name == "path") {
            auto parsed = parsePathData(el.attribute("d").value());
            if (auto* e = std::get_if<PathDataError>(&parsed)) {
                error(el, "bad path data: " + e->message);
                return std::nullopt;
            }
            return std::get<Path>(std::move(parsed));
        }
        if (name == "rect") {
            const double x = length(el, "x", Axis::X, 0), y = length(el, "y", Axis::Y, 0);
            const double w = length(el, "width", Axis::X, 0);
            const double h = length(el, "height", Axis::Y, 0);
            double rx = length(el, "rx", Axis::X, -1), ry = length(el, "ry", Axis::Y, -1);
            if (w < 0 || h < 0) {
                error(el, "negative width or height");
                return std::nullopt;
            }
            if (rx < 0)
                rx = ry;
            if (ry < 0)
                ry = rx;
            if (w > 0 && h > 0)
                addRect(p, x, y, w, h, std::min(rx, w / 2), std::min(ry, h / 2));
            return p;
        }
        if (name == "circle" || name == "ellipse") {
            const double cx = length(el, "cx", Axis::X, 0), cy = length(el, "cy", Axis::Y, 0);
            double rx = 0, ry = 0;
            if (name == "circle") {
                rx = ry = length(el, "r", Axis::Diagonal, 0);
            } else {
                rx = length(el, "rx", Axis::X, -1);
                ry = length(el, "ry", Axis::Y, -1);
                if (rx < 0 && ry < 0)
                    rx = ry = 0;
                if (rx < 0)
                    rx = ry;
                if (ry < 0)
                    ry = rx;
            }
            if (rx < 0 || ry < 0) {
                error(el, "negative radius");
                return std::nullopt;
            }
            if (rx > 0 && ry > 0)
                addEllipse(p, cx, cy, rx, ry);
            return p;
        }
        if (name == "line") {
            p.moveTo({length(el, "x1", Axis::X, 0), length(el, "y1", Axis::Y, 0)});
            p.lineTo({length(el, "x2", Axis::X, 0), length(el, "y2", Axis::Y, 0)});
            return p;
        }
        // polyline, polygon
        const std::string_view points = el.attribute("points").value();
        NumberScanner s(points);
        std::vector<double> v;
        s.skipSpaces();
        while (!s.atEnd()) {
            const auto x = s.number();
            if (!x) {
                error(el, "bad points at position " + std::to_string(s.position()));
                return std::nullopt;
            }
            v.push_back(*x);
            s.skipSeparator();
        }
        if (v.size() % 2 != 0) {
            error(el, "odd number of coordinates in points");
            return std::nullopt;
        }
        for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
            if (i == 0)
                p.moveTo({v[i], v[i + 1]});
            else
                p.lineTo({v[i], v[i + 1]});
        }
        if (name == "polygon" && !p.empty())
            p.close();
        return p;
    }

    engine::Paint resolvePaint(const pugi::xml_node& el, const PaintSpec& wanted,
                               const Style& style, double opacity, const Rect& bbox) {
        switch (wanted.kind) {
        case PaintSpec::Kind::None:
            return {};
        case PaintSpec::Kind::Solid:
        case PaintSpec::Kind::CurrentColor: {
            engine::Color c = wanted.kind == PaintSpec::Kind::Solid ? wanted.color : style.color;
            c.a = static_cast<std::uint8_t>(std::lround(opacity * 255));
            return c;
        }
        case PaintSpec::Kind::Url: {
            std::string problem;
            auto paint = gradients_->resolve(wanted.url, bbox, opacity, problem);
            if (!paint) {
                error(el, problem);
                return {};
            }
            return *paint;
        }
        }
        return {};
    }

    std::optional<ArtNode> buildShape(const pugi::xml_node& el, const Style& style) {
        auto path = shapePath(el);
        if (!path)
            return std::nullopt;
        const bool named = !el.attribute("id").empty();
        ArtNode node;
        node.kind = ArtNode::Kind::Shape;
        auto items = std::make_shared<std::vector<ShapeItem>>();
        if (style.visible && !path->empty()) {
            ShapeItem item;
            const Rect bbox = path->bounds();
            // A line encloses no area, so only its stroke can paint.
            if (std::string_view(el.name()) != "line")
                item.fill = resolvePaint(el, style.fill, style, style.fillOpacity, bbox);
            item.fillRule = style.fillRule;
            if (style.strokeStyle.width > 0) {
                item.stroke = resolvePaint(el, style.stroke, style, style.strokeOpacity, bbox);
                item.strokeStyle = style.strokeStyle;
            }
            if (!isNone(item.fill) || !isNone(item.stroke)) {
                item.path = std::move(*path);
                items->push_back(std::move(item));
            }
        }
        // An unnamed shape that paints nothing is dropped; a named one stays,
        // empty, so its instance name still exists.
        if (items->empty() && !named)
            return std::nullopt;
        node.items = std::move(items);
        return node;
    }

    std::string_view text_;
    LineIndex lines_;
    std::string fileName_;
    pugi::xml_document xml_;
    Diagnostics diag_;
    IdMap ids_;
    Rect viewport_;
    std::optional<GradientResolver> gradients_;
    std::vector<pugi::xml_node> useStack_;
};

} // namespace

Rect artworkBounds(const ArtNode& node) {
    Rect r;
    if (node.kind == ArtNode::Kind::Shape) {
        if (node.items)
            for (const ShapeItem& item : *node.items)
                r = r.united(item.paintedBounds());
        return r;
    }
    for (const ArtNode& c : node.children)
        r = r.united(c.transform.mapRect(artworkBounds(c)));
    return r;
}

void placeOriginAtArtwork(ArtNode& node) {
    const Rect b = artworkBounds(node);
    if (b.empty() || (b.x == 0 && b.y == 0))
        return;
    node.transform = node.transform * Affine::translation(b.x, b.y);
    const Point shift{-b.x, -b.y};
    if (node.kind == ArtNode::Kind::Shape) {
        auto moved = std::make_shared<std::vector<ShapeItem>>(*node.items);
        for (ShapeItem& item : *moved) {
            item.path = translatedPath(item.path, shift);
            item.fill = translatedPaint(std::move(item.fill), shift);
            item.stroke = translatedPaint(std::move(item.stroke), shift);
        }
        node.items = std::move(moved);
        return;
    }
    for (ArtNode& c : node.children)
        c.transform = Affine::translation(shift.x, shift.y) * c.transform;
}

SvgLoadResult loadSvg(std::string_view text, const std::string& fileName,
                      const std::string& documentId) {
    return SvgBuilder(text, fileName).run(documentId);
}

SvgLoadResult loadSvgFile(const std::filesystem::path& path, const std::string& fileName,
                          const std::string& documentId) {
    const auto text = readTextFile(path);
    if (!text) {
        SvgLoadResult r;
        r.diagnostics.errors.push_back({fileName, 0, "cannot read the document"});
        return r;
    }
    return loadSvg(*text, fileName, documentId);
}

} // namespace artc
