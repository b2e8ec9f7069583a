/*
 * Turns SVG text into an engine ArtDocument, or into diagnostics when something is wrong. The
 * builder parses the XML, indexes ids, fixes the viewport and then walks the elements recursively,
 * passing each resolved style down to the children and collecting ArtNodes on the way back. Paint
 * and use references are looked up in the id index, so it has to be complete before the walk
 * begins. Errors gather in one shared list while building goes on, so one run can report several,
 * and the document is handed out only if that list allows it.
 */
#include "artc/SvgLoader.h"

#include "artc/NumberScanner.h"
#include "artc/SvgGradients.h"
#include "artc/SvgLength.h"
#include "artc/SvgReference.h"
#include "artc/SvgShapes.h"
#include "artc/SvgStyle.h"
#include "artc/SvgTransform.h"
#include "artc/TextFile.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <pugixml.hpp>
#include <vector>

namespace artc {

using engine::Affine;
using engine::ArtNode;
using engine::Errors;
using engine::Path;
using engine::Rect;
using engine::ShapeItem;

namespace {

// Tells buildChildren which shapes may be merged. Merging keeps only the items, so a node with a
// name, a transform or an opacity of its own has to stay separate or that property would be lost.
bool isPlainShape(const ArtNode& n) {
    return n.kind == ArtNode::Kind::Shape && n.name.empty() && n.transform == Affine{} &&
           n.opacity == 1;
}

class SvgBuilder {
  public:
    // The text is held as a view, so the caller's buffer must outlive the builder.
    SvgBuilder(std::string_view text, const std::string& fileName)
        : text_(text), lines_(text), fileName_(fileName) {}

    // The check of diag_ comes after buildDocument has run, so an error found anywhere in the tree
    // withholds the whole document. The diagnostics are copied out in either case, which lets
    // warnings accompany a good document.
    SvgLoadResult run(const std::string& documentId) {
        SvgLoadResult result;
        if (const auto root = parseDocument())
            if (auto doc = buildDocument(*root, documentId); diag_.ok())
                result.document = std::move(doc);
        result.diagnostics = diag_;
        return result;
    }

  private:
    // Builds an element's node; nullopt when it draws nothing or is wrong
    // (which it reports).
    using ElementBuilder = std::optional<ArtNode> (SvgBuilder::*)(const pugi::xml_node&,
                                                                  const Style&);
    struct ElementKind {
        std::string_view tag;
        ElementBuilder build; // nullptr: drawn only where referenced, or never
    };

    // The elements the loader knows, by tag; any other is skipped with a
    // warning naming it.
    static const ElementKind* kindOf(std::string_view tag) {
        // An entry with a null builder is skipped silently, while a tag absent from the table can
        // raise a warning. A new element that should be ignored quietly therefore still needs a
        // row here.
        static constexpr ElementKind kinds[] = {
            {"g", &SvgBuilder::buildGroup},
            {"a", &SvgBuilder::buildGroup},
            {"switch", &SvgBuilder::buildGroup},
            {"svg", &SvgBuilder::buildNestedSvg},
            {"use", &SvgBuilder::buildUse},
            {"path", &SvgBuilder::buildShape},
            {"rect", &SvgBuilder::buildShape},
            {"circle", &SvgBuilder::buildShape},
            {"ellipse", &SvgBuilder::buildShape},
            {"line", &SvgBuilder::buildShape},
            {"polyline", &SvgBuilder::buildShape},
            {"polygon", &SvgBuilder::buildShape},
            {"defs", nullptr},
            {"symbol", nullptr},
            {"linearGradient", nullptr},
            {"radialGradient", nullptr},
            {"stop", nullptr},
            {"title", nullptr},
            {"desc", nullptr},
            {"metadata", nullptr},
            {"style", nullptr},
            {"script", nullptr},
        };
        for (const ElementKind& k : kinds)
            if (k.tag == tag)
                return &k;
        return nullptr;
    }

    // Diagnostics, each naming the file, the line and the element.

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
    // For problems met again each time a shared element is read, such as a
    // gradient that several shapes use.
    void errorOnce(const pugi::xml_node& n, const std::string& message) {
        // Two diagnostics count as the same when the whole record is equal, so a second, different
        // problem on the same element is still added.
        const Diagnostic d{fileName_, lineOf(n), describe(n) + ": " + message};
        if (std::find(diag_.errors.begin(), diag_.errors.end(), d) == diag_.errors.end())
            diag_.errors.push_back(d);
    }
    void warning(const pugi::xml_node& n, const std::string& message) {
        diag_.warnings.push_back({fileName_, lineOf(n), describe(n) + ": " + message});
    }
    void report(const pugi::xml_node& n, const Errors& problems) {
        for (const std::string& p : problems)
            error(n, p);
    }

    // The document.

    std::optional<pugi::xml_node> parseDocument() {
        // The parser works on its own copy, so text_ stays unchanged. The nodes it yields belong
        // to xml_ and are valid only while that lives.
        const pugi::xml_parse_result parsed =
            xml_.load_buffer(text_.data(), text_.size(), pugi::parse_default);
        if (!parsed) {
            // A failed parse has no element to describe, so the line comes from the parser's
            // offset.
            diag_.errors.push_back({fileName_, lines_.lineAt(parsed.offset),
                                    std::string("XML error: ") + parsed.description()});
            return std::nullopt;
        }
        const pugi::xml_node root = xml_.document_element();
        if (std::string_view(root.name()) != "svg") {
            error(root, std::string("the document element is <") + root.name() + ">, not <svg>");
            return std::nullopt;
        }
        return root;
    }

    // The order matters: ids are indexed before anything looks up a reference, and the view box is
    // known before viewport_ is set, because the gradient resolver and the percentage lengths of
    // the children depend on it. Building the children comes after all of these.
    engine::ArtDocument buildDocument(const pugi::xml_node& root, const std::string& documentId) {
        indexIds(root);
        engine::ArtDocument doc;
        doc.id = documentId;
        doc.viewBox = viewBoxOf(root);
        viewport_ = doc.viewBox;
        gradients_.emplace(ids_, viewport_);
        Errors problems;
        const Style rootStyle = resolveStyle(root, Style{}, problems);
        report(root, problems);
        doc.root.kind = ArtNode::Kind::Group;
        buildChildren(root, rootStyle, doc.root);
        // The root does not pass through buildElement, which sets the opacity of other elements,
        // so it is copied here.
        doc.root.opacity = rootStyle.opacity;
        return doc;
    }

    // Walks the tree with an explicit stack, parents before their children, so nesting depth does
    // not use up the call stack.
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
                    // emplace keeps the entry already present, so the first element in document
                    // order owns the id and each later one is reported against its line.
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

    // An absent and a bad viewBox both give nullopt, but only the bad one adds an error. A
    // returned rectangle has a width and height above zero, which buildViewport relies on when it
    // divides by them.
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
        // Only spaces may follow the fourth number: "0 0 24 24 5" is refused because the scanner
        // is not at the end.
        if (!s.atEnd() || v[2] <= 0 || v[3] <= 0) {
            error(n, std::string("bad viewBox '") + a.value() + "'");
            return std::nullopt;
        }
        return Rect{v[0], v[1], v[2], v[3]};
    }

    Rect viewBoxOf(const pugi::xml_node& root) {
        // A bad viewBox does not fall back to width and height. Its error already withholds the
        // document, and the default rectangle merely lets the build carry on to find further
        // problems.
        if (root.attribute("viewBox"))
            return parseViewBox(root).value_or(Rect{});
        // The fallback of -1 makes an absent width or height fail the same test as a zero or
        // negative one.
        const auto w = length(root, "width", Axis::X, -1);
        const auto h = length(root, "height", Axis::Y, -1);
        if (w <= 0 || h <= 0) {
            error(root, "needs a viewBox or a width and height");
            return {};
        }
        return {0, 0, w, h};
    }

    // One length attribute, percentages of the document's frame; `fallback`
    // when absent, and with an error when bad.
    double length(const pugi::xml_node& n, const char* name, Axis axis, double fallback) {
        Errors problems;
        const double v = LengthAttributes(n, viewport_, problems)(name, axis, fallback);
        report(n, problems);
        return v;
    }

    // An absent transform is the identity, so nullopt means a bad one that has already been
    // reported, and buildElement then drops the element.
    std::optional<Affine> transformOf(const pugi::xml_node& n) {
        const pugi::xml_attribute a = n.attribute("transform");
        if (!a)
            return Affine{};
        const auto t = parseTransform(a.value());
        if (!t)
            error(n, std::string("bad transform '") + a.value() + "'");
        return t;
    }

    // The tree.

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
                // The joined list is a new vector, so another holder of the old one sees no
                // change. Items are appended in document order, which keeps later shapes painted
                // over earlier ones: three plain paths in a row end as one node with three items.
                auto merged = std::make_shared<std::vector<ShapeItem>>(*into.children.back().items);
                merged->insert(merged->end(), node->items->begin(), node->items->end());
                into.children.back().items = std::move(merged);
                continue;
            }
            // A group or a named shape pushed here ends the run, because the next shape is
            // compared only with the last child. Shapes on either side of it are thus not joined,
            // which would change the painting order.
            into.children.push_back(std::move(*node));
        }
    }

    // The builder for an element that draws; nullptr (after a warning for an
    // unknown one) for any other.
    ElementBuilder builderFor(const pugi::xml_node& el) {
        const std::string_view tag = el.name();
        if (const ElementKind* kind = kindOf(tag))
            return kind->build;
        // Editors' own elements (sodipodi:namedview, inkscape:...) carry no
        // artwork.
        if (tag.find(':') == std::string_view::npos)
            warning(el, "element not supported, skipped");
        return nullptr;
    }

    // Shared path for children and for elements reached through a use. Style is resolved first
    // because an undisplayed element is dropped with its whole subtree before its transform is
    // read. The builder then makes the content, and the name, transform and opacity are put on the
    // node it returns.
    std::optional<ArtNode> buildElement(const pugi::xml_node& el, const Style& parentStyle) {
        const ElementBuilder build = builderFor(el);
        if (!build)
            return std::nullopt;
        Errors problems;
        const Style style = resolveStyle(el, parentStyle, problems);
        report(el, problems);
        if (!style.displayed)
            return std::nullopt;
        const auto transform = transformOf(el);
        if (!transform)
            return std::nullopt;
        std::optional<ArtNode> node = (this->*build)(el, style);
        if (!node)
            return std::nullopt;
        // Without an id, pugixml gives an empty string here, which marks the node as unnamed.
        node->name = el.attribute("id").value();
        // The builder may have set a placement already, such as the x and y of a use. That one
        // applies first and the element's own transform outside it: with x="5" and scale(2), the
        // content's origin goes to 5 and then to 10.
        node->transform = *transform * node->transform;
        node->opacity = style.opacity;
        if (!node->name.empty())
            placeOriginAtArtwork(*node);
        return node;
    }

    // A group is returned even when no child drew anything, so its name, if it has one, still
    // exists.
    std::optional<ArtNode> buildGroup(const pugi::xml_node& el, const Style& style) {
        ArtNode node;
        buildChildren(el, style, node);
        return node;
    }

    // A nested svg is both the element that places and the one that holds the content; for a
    // symbol these are two elements.
    std::optional<ArtNode> buildNestedSvg(const pugi::xml_node& el, const Style& style) {
        return buildViewport(el, el, style);
    }

    // A symbol or nested svg drawn at x, y, its viewBox mapped onto its width
    // and height when both are given (centred, aspect kept, as by default).
    std::optional<ArtNode> buildViewport(const pugi::xml_node& placer,
                                         const pugi::xml_node& content, const Style& style) {
        ArtNode node;
        const double x = length(placer, "x", Axis::X, 0), y = length(placer, "y", Axis::Y, 0);
        Affine t = Affine::translation(x, y);
        if (const auto vb = parseViewBox(content)) {
            // Width and height are both read from the same element, chosen by whether the placer
            // has a width. If that element lacks either of them, the content keeps its scale and
            // is only moved.
            const pugi::xml_node sizer = placer.attribute("width") ? placer : content;
            const double w = length(sizer, "width", Axis::X, -1);
            const double h = length(sizer, "height", Axis::Y, -1);
            if (w > 0 && h > 0) {
                // The smaller ratio makes the whole view box fit. A 24 by 24 box in 48 by 96 gives
                // min(2, 4) = 2, and the 48 units left over in height are halved into a shift of
                // 24.
                const double s = std::min(w / vb->w, h / vb->h);
                t = t * Affine::translation((w - vb->w * s) / 2, (h - vb->h * s) / 2) *
                    Affine::scaling(s, s);
            }
            // The rightmost factor applies first, so the view box corner moves to the origin
            // before any scaling. This also happens when no size is given.
            t = t * Affine::translation(-vb->x, -vb->y);
        }
        node.transform = t;
        buildChildren(content, style, node);
        return node;
    }

    // The element a <use> draws; nullopt, reported, when the reference is
    // missing, wrong or loops back to the use.
    std::optional<pugi::xml_node> useTarget(const pugi::xml_node& use) {
        const auto href = hrefOf(use);
        if (!href) {
            error(use, "needs an href to an element of this document, as \"#id\"");
            return std::nullopt;
        }
        const auto target = resolveReference(ids_, *href);
        if (!target) {
            error(use, target.error().message);
            return std::nullopt;
        }
        // Catches a use that lies inside its own target, such as a group "a" holding a use of
        // "#a". The walk starts at the use itself, so a use that refers to itself is caught too.
        for (pugi::xml_node a = use; a; a = a.parent())
            if (a == *target) {
                error(use, "'" + std::string(*href) + "' contains this use");
                return std::nullopt;
            }
        // Catches loops through several targets, which the ancestors cannot show. If "a" holds a
        // use of "b" and "b" one of "a", drawing "a" puts "a" and then "b" on the stack, and the
        // use inside "b" finds "a" there.
        if (std::find(useStack_.begin(), useStack_.end(), *target) != useStack_.end()) {
            error(use, "'" + std::string(*href) + "' is used inside itself");
            return std::nullopt;
        }
        return *target;
    }

    std::optional<ArtNode> buildUse(const pugi::xml_node& use, const Style& style) {
        const auto target = useTarget(use);
        if (!target)
            return std::nullopt;
        // The target stays on the stack just while its content is built. Using the same target
        // twice side by side is therefore allowed, and only nesting counts as a loop. A rejected
        // use returns before the push, so pushes and pops stay paired.
        useStack_.push_back(*target);
        std::optional<ArtNode> node = std::string_view(target->name()) == "symbol"
                                          ? buildSymbolInstance(use, *target, style)
                                          : buildElementInstance(use, *target, style);
        useStack_.pop_back();
        return node;
    }

    std::optional<ArtNode> buildSymbolInstance(const pugi::xml_node& use,
                                               const pugi::xml_node& symbol, const Style& style) {
        Errors problems;
        // A symbol has no builder in the table and so skips buildElement. Its style is resolved
        // here on top of that of the use, so its children inherit from both.
        const Style symbolStyle = resolveStyle(symbol, style, problems);
        report(symbol, problems);
        return buildViewport(use, symbol, symbolStyle);
    }

    // The use names the instance; the referenced element is its content,
    // drawn at x, y.
    std::optional<ArtNode> buildElementInstance(const pugi::xml_node& use,
                                                const pugi::xml_node& target, const Style& style) {
        // The style of the use takes the place of the parent style, so the target inherits from
        // where it is used and not from where it is defined.
        std::optional<ArtNode> content = buildElement(target, style);
        if (!content)
            return std::nullopt;
        // The target's id would otherwise turn up again as a name in every instance.
        content->name.clear();
        ArtNode node;
        node.transform =
            Affine::translation(length(use, "x", Axis::X, 0), length(use, "y", Axis::Y, 0));
        // The content goes in as a child so that its own transform and opacity remain, while
        // buildElement sets those of the use on the outer node.
        node.children.push_back(std::move(*content));
        return node;
    }

    // Shapes.

    engine::Paint resolvePaint(const pugi::xml_node& el, const PaintSpec& wanted,
                               const Style& style, double opacity, const Rect& bbox) {
        switch (wanted.kind) {
        case PaintSpec::Kind::None:
            return {};
        case PaintSpec::Kind::Solid:
        case PaintSpec::Kind::CurrentColor: {
            engine::Color c = wanted.kind == PaintSpec::Kind::Solid ? wanted.color : style.color;
            // The opacity replaces whatever alpha the colour had; it is not multiplied in. An
            // opacity of 0.5 gives 127.5, which lround takes up to 128.
            c.a = static_cast<std::uint8_t>(std::lround(opacity * 255));
            return c;
        }
        case PaintSpec::Kind::Url: {
            auto paint = gradients_->resolve(wanted.url, bbox, opacity);
            if (!paint) {
                const GradientError& e = paint.error();
                // An empty element means the reference itself is at fault, so the painted shape is
                // named instead. The shape then continues without this paint.
                errorOnce(e.element ? e.element : el, e.message);
                return {};
            }
            return std::move(paint).take();
        }
        }
        return {};
    }

    // The outline with the style's fill and stroke; nullopt when it paints
    // nothing.
    std::optional<ShapeItem> paintedItem(const pugi::xml_node& el, const Style& style,
                                         Path outline) {
        if (!style.visible || outline.empty())
            return std::nullopt;
        ShapeItem item;
        // Fill and stroke gradients share this box, which is taken from the outline alone, so the
        // stroke width does not enlarge it. It has to be read before the outline is moved into the
        // item.
        const Rect bbox = outline.bounds();
        // A line encloses no area, so only its stroke can paint.
        if (std::string_view(el.name()) != "line")
            item.fill = resolvePaint(el, style.fill, style, style.fillOpacity, bbox);
        item.fillRule = style.fillRule;
        // With a width of zero the stroke paint is not even resolved, so a bad gradient reference
        // there raises no error.
        if (style.strokeStyle.width > 0) {
            item.stroke = resolvePaint(el, style.stroke, style, style.strokeOpacity, bbox);
            item.strokeStyle = style.strokeStyle;
        }
        if (isNone(item.fill) && isNone(item.stroke))
            return std::nullopt;
        item.path = std::move(outline);
        return item;
    }

    // Makes a shape node with at most one item; buildChildren may later join it with its
    // neighbours. A bad outline reports all the problems shapeOutline returned and gives no node,
    // even for a named shape.
    std::optional<ArtNode> buildShape(const pugi::xml_node& el, const Style& style) {
        auto outline = shapeOutline(el, viewport_);
        if (!outline) {
            report(el, outline.error());
            return std::nullopt;
        }
        auto items = std::make_shared<std::vector<ShapeItem>>();
        if (auto item = paintedItem(el, style, std::move(outline).take()))
            items->push_back(std::move(*item));
        // An unnamed shape that paints nothing is dropped; a named one stays,
        // empty, so its instance name still exists.
        if (items->empty() && el.attribute("id").empty())
            return std::nullopt;
        ArtNode node;
        node.kind = ArtNode::Kind::Shape;
        node.items = std::move(items);
        return node;
    }

    std::string_view text_;
    LineIndex lines_;
    std::string fileName_;
    // Owns the nodes; ids_ and useStack_ hold only handles into it.
    pugi::xml_document xml_;
    Diagnostics diag_;
    IdMap ids_;
    Rect viewport_;
    // Empty until buildDocument knows the viewport. The resolver keeps a reference to ids_, so
    // ids_ is declared earlier and outlives it, and the builder must not be copied or moved once
    // this is set.
    std::optional<GradientResolver> gradients_;
    std::vector<pugi::xml_node> useStack_;
};

} // namespace

// Each call gets a fresh builder, since the id index, the diagnostics and the stack of uses belong
// to one document. The text need only last until the builder is done.
SvgLoadResult loadSvg(std::string_view text, const std::string& fileName,
                      const std::string& documentId) {
    return SvgBuilder(text, fileName).run(documentId);
}

SvgLoadResult loadSvgFile(const std::filesystem::path& path, const std::string& fileName,
                          const std::string& documentId) {
    const auto text = readTextFile(path);
    if (!text) {
        SvgLoadResult r;
        r.diagnostics.errors.push_back(
            {fileName, 0, "cannot read the document: " + text.error().message});
        return r;
    }
    return loadSvg(*text, fileName, documentId);
}

} // namespace artc
