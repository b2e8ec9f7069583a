#include "artc/SvgLoader.h"

#include <gtest/gtest.h>

namespace {

using engine::Affine;
using engine::ArtNode;
using engine::Color;
using engine::Rect;

artc::SvgLoadResult load(const std::string& body, const char* viewBox = "0 0 640 480") {
    const std::string text =
        std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"") +
        viewBox + "\">\n" + body + "\n</svg>\n";
    return artc::loadSvg(text, "test.svg", "dir/test.svg");
}

const engine::ArtDocument& loaded(const artc::SvgLoadResult& r) {
    for (const auto& e : r.diagnostics.errors)
        ADD_FAILURE() << e.text();
    static const engine::ArtDocument empty;
    return r.document ? *r.document : empty;
}

// Where the node's own origin lands in the document's coordinates.
engine::Point originOf(const Affine& toDocument) {
    return toDocument.apply({0, 0});
}

TEST(SvgLoader, NamedGroupGetsItsOriginAtTheArtworksTopLeft) {
    const auto r = load(R"svg(<g id="cat3_mc" transform="translate(100,50)">
      <rect x="10" y="20" width="30" height="40" fill="#ff0000"/>
    </g>)svg");
    const auto& doc = loaded(r);
    EXPECT_EQ(doc.id, "dir/test.svg");
    EXPECT_EQ(doc.viewBox, (Rect{0, 0, 640, 480}));
    ASSERT_EQ(doc.root.children.size(), 1u);
    const ArtNode& g = doc.root.children[0];
    EXPECT_EQ(g.kind, ArtNode::Kind::Group);
    EXPECT_EQ(g.name, "cat3_mc");
    EXPECT_EQ(g.transform, Affine::translation(110, 70));
    EXPECT_EQ(originOf(g.transform), (engine::Point{110, 70}));
    // The content now spans 0,0 .. 30,40 in the group's coordinates, so the
    // group's local bounds start at its origin and it draws where it did.
    EXPECT_EQ(artc::artworkBounds(g), (Rect{0, 0, 30, 40}));
    ASSERT_EQ(g.children.size(), 1u);
    const ArtNode& shape = g.children[0];
    EXPECT_EQ(shape.kind, ArtNode::Kind::Shape);
    EXPECT_TRUE(shape.name.empty());
    ASSERT_EQ(shape.items->size(), 1u);
    EXPECT_EQ(std::get<Color>((*shape.items)[0].fill), (Color{255, 0, 0, 255}));
    EXPECT_EQ((g.transform * shape.transform).mapRect(artc::artworkBounds(shape)),
              (Rect{110, 70, 30, 40}));
}

TEST(SvgLoader, NamedShapesAndNestedNamesKeepTheirPlaceOnScreen) {
    const auto r = load(R"svg(<g id="outer" transform="scale(2)">
      <circle id="dot" cx="50" cy="60" r="5" stroke="black" stroke-width="2" stroke-linejoin="round"/>
      <rect x="0" y="100" width="10" height="10"/>
    </g>)svg");
    const auto& doc = loaded(r);
    const ArtNode& outer = doc.root.children.at(0);
    const ArtNode& dot = outer.children.at(0);
    EXPECT_EQ(dot.name, "dot");
    EXPECT_EQ(dot.kind, ArtNode::Kind::Shape);
    // The circle with its stroke spans 44..56 x 54..66; its origin is there.
    const Rect dotInDoc = (outer.transform * dot.transform).mapRect(artc::artworkBounds(dot));
    EXPECT_NEAR(dotInDoc.x, 88, 1e-9);
    EXPECT_NEAR(dotInDoc.y, 108, 1e-9);
    EXPECT_NEAR(artc::artworkBounds(dot).x, 0, 1e-9);
    EXPECT_NEAR(artc::artworkBounds(dot).y, 0, 1e-9);
    // The outer group's artwork starts at x 0 (the rect) and y 54 (the dot).
    EXPECT_NEAR(outer.transform.tx, 0, 1e-9);
    EXPECT_NEAR(outer.transform.ty, 108, 1e-9);
}

TEST(SvgLoader, TreeIdsOpacityAndMergedShapes) {
    const auto r = load(R"svg(
      <rect width="1" height="1"/><rect x="2" width="1" height="1"/>
      <g opacity="0.5"><path d="M0 0L1 1" stroke="red"/></g>
      <rect x="5" width="1" height="1" transform="translate(1 0)"/>
      <rect display="none" width="9" height="9"/>
      <rect visibility="hidden" width="9" height="9"/>
      <rect fill="none" width="9" height="9"/>
      <defs><rect id="hidden" width="3" height="3"/></defs>
      <text>hello</text>
      <sodipodi:namedview xmlns:sodipodi="x"/>)svg");
    const auto& doc = loaded(r);
    const auto& kids = doc.root.children;
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0].items->size(), 2u); // two plain rects drawn as one shape
    EXPECT_EQ(kids[1].kind, ArtNode::Kind::Group);
    EXPECT_EQ(kids[1].opacity, 0.5);
    EXPECT_EQ(kids[2].transform, Affine::translation(1, 0));
    // text is not supported: a warning naming it, not an error.
    ASSERT_EQ(r.diagnostics.warnings.size(), 1u);
    EXPECT_NE(r.diagnostics.warnings[0].message.find("<text>"), std::string::npos);
    EXPECT_EQ(r.diagnostics.warnings[0].line, 10);
}

TEST(SvgLoader, UseAndSymbols) {
    const auto r = load(R"svg(<defs>
        <symbol id="star" viewBox="0 0 10 10"><rect width="10" height="10" fill="blue"/></symbol>
        <rect id="tile" width="4" height="4" fill="green"/>
      </defs>
      <use id="c1" xlink:href="#star" x="100" y="200"/>
      <use href="#star" x="0" y="0" width="20" height="20"/>
      <use href="#tile" x="7" y="8" fill="red"/>)svg");
    const auto& doc = loaded(r);
    ASSERT_EQ(doc.root.children.size(), 3u);
    const ArtNode& c1 = doc.root.children[0];
    EXPECT_EQ(c1.name, "c1");
    EXPECT_EQ(originOf(c1.transform), (engine::Point{100, 200}));
    EXPECT_EQ(artc::artworkBounds(c1), (Rect{0, 0, 10, 10}));
    // With a width and height the symbol's viewBox is scaled onto them.
    EXPECT_EQ(doc.root.children[1].transform.mapRect(artc::artworkBounds(doc.root.children[1])),
              (Rect{0, 0, 20, 20}));
    // An element used directly keeps its own fill; the instance is unnamed.
    const ArtNode& tile = doc.root.children[2];
    EXPECT_TRUE(tile.name.empty());
    EXPECT_EQ(tile.transform, Affine::translation(7, 8));
    EXPECT_TRUE(tile.children.at(0).name.empty());
    EXPECT_EQ(std::get<Color>(tile.children[0].items->at(0).fill), (Color{0, 128, 0, 255}));
}

TEST(SvgLoader, GradientsResolveInTheShapesSpace) {
    const auto r = load(R"svg(<defs>
        <linearGradient id="base" spreadMethod="reflect">
          <stop offset="0" stop-color="red"/>
          <stop offset="100%" style="stop-color:#0000ff;stop-opacity:0.5"/>
        </linearGradient>
        <linearGradient id="lg" xlink:href="#base" x1="0" x2="50%"/>
        <radialGradient id="rg" gradientUnits="userSpaceOnUse" cx="5" cy="6" r="7"
                        gradientTransform="translate(1 2)" xlink:href="#base"/>
        <linearGradient id="single"><stop offset="0.3" stop-color="lime"/></linearGradient>
      </defs>
      <rect x="10" y="20" width="100" height="50" fill="url(#lg)" fill-opacity="0.5"/>
      <rect x="10" y="20" width="100" height="50" fill="none" stroke="url(#rg)"/>
      <rect width="1" height="1" fill="url(#single)"/>)svg");
    const auto& doc = loaded(r);
    ASSERT_EQ(doc.root.children.size(), 1u); // all plain: one merged shape
    const auto& items = *doc.root.children[0].items;
    ASSERT_EQ(items.size(), 3u);

    const auto& lg = std::get<engine::LinearGradient>(items[0].fill);
    EXPECT_EQ(lg.start, (engine::Point{0, 0}));
    EXPECT_EQ(lg.end, (engine::Point{0.5, 0}));
    EXPECT_EQ(lg.transform, (Affine{100, 0, 0, 50, 10, 20})); // bounding box folded in
    EXPECT_EQ(lg.spread, engine::GradientSpread::Reflect);    // inherited through href
    ASSERT_EQ(lg.stops.size(), 2u);
    EXPECT_EQ(lg.stops[0].color, (Color{255, 0, 0, 128})); // fill-opacity scales stops
    EXPECT_EQ(lg.stops[1].offset, 1);
    EXPECT_EQ(lg.stops[1].color, (Color{0, 0, 255, 64}));

    const auto& rg = std::get<engine::RadialGradient>(items[1].stroke);
    EXPECT_EQ(rg.center, (engine::Point{5, 6}));
    EXPECT_EQ(rg.focal, (engine::Point{5, 6}));
    EXPECT_EQ(rg.radius, 7);
    EXPECT_EQ(rg.transform, Affine::translation(1, 2));
    EXPECT_EQ(rg.stops.size(), 2u);

    EXPECT_EQ(std::get<Color>(items[2].fill), (Color{0, 255, 0, 255}));
}

// Each broken document gives one error naming the file, the line and the
// element or value.
TEST(SvgLoader, ErrorsNameFileLineAndElement) {
    struct Case {
        std::string body;
        int line;
        const char* needle;
    };
    const Case cases[] = {
        {"<g>\n<rect></g>", 3, "XML error"},
        {"<path id=\"p\" d=\"M0 0 L5\"/>", 2, "<path id=\"p\">: bad path data"},
        {"<rect width=\"wide\" height=\"1\"/>", 2, "bad value 'wide' for width"},
        {"\n<rect fill=\"blurple\" width=\"1\" height=\"1\"/>", 3, "bad value 'blurple' for fill"},
        {"<rect transform=\"spin(3)\" width=\"1\" height=\"1\"/>", 2, "bad transform 'spin(3)'"},
        {"<use href=\"#nowhere\"/>", 2, "unknown reference '#nowhere'"},
        {"<rect fill=\"url(#nogradient)\" width=\"1\" height=\"1\"/>", 2,
         "unknown gradient '#nogradient'"},
        {"<g id=\"a\"/>\n<g id=\"a\"/>", 3, "duplicate id 'a' (first at line 2)"},
        {"<g id=\"loop\"><use href=\"#loop\"/></g>", 2, "contains this use"},
        {"<polygon points=\"1 2 3\"/>", 2, "odd number of coordinates"},
        {"<circle r=\"-1\"/>", 2, "negative radius"},
        // Gradient problems are reported where they lie: at the stop or the
        // gradient, not at the shape that uses it.
        {"<linearGradient id=\"g\">\n<stop stop-color=\"blurple\"/>\n</linearGradient>\n"
         "<rect fill=\"url(#g)\" width=\"1\" height=\"1\"/>",
         3, "<stop>: bad value 'blurple' for stop-color"},
        {"<linearGradient id=\"g\" gradientUnits=\"pixels\"/>\n"
         "<rect fill=\"url(#g)\" width=\"1\" height=\"1\"/>",
         2, "<linearGradient id=\"g\">: bad gradientUnits 'pixels'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto r = load(c.body);
        EXPECT_FALSE(r.document);
        ASSERT_EQ(r.diagnostics.errors.size(), 1u);
        const std::string text = r.diagnostics.errors[0].text();
        EXPECT_TRUE(text.starts_with("test.svg:" + std::to_string(c.line) + ": ")) << text;
        EXPECT_NE(text.find(c.needle), std::string::npos) << text;
    }
    const auto notSvg = artc::loadSvg("<html/>", "x.svg", "x.svg");
    ASSERT_EQ(notSvg.diagnostics.errors.size(), 1u);
    EXPECT_EQ(notSvg.diagnostics.errors[0].text(), "x.svg:1: <html>: the document element is "
                                                   "<html>, not <svg>");
}

} // namespace
