#include "artc/SvgReference.h"

#include "SvgTestDocument.h"

#include <gtest/gtest.h>

namespace {

using artc_test::errorLines;
using artc_test::loadBody;

const char* const kTargets = R"svg(<defs>
  <rect id="tile" width="4" height="4" fill="green"/>
  <rect id="other" width="6" height="6" fill="green"/>
  <linearGradient id="base"><stop stop-color="red"/><stop offset="1" stop-color="blue"/></linearGradient>
</defs>
)svg";

// href and xlink:href name the same thing, for <use> and for a gradient's
// template alike; when both are given, href wins (as in SVG 2).
TEST(SvgReference, HrefAndXlinkHrefResolve) {
    struct Case {
        const char* body;
        double width; // of what is drawn
    };
    const Case cases[] = {
        {R"svg(<use href="#tile"/>)svg", 4},
        {R"svg(<use xlink:href="#tile"/>)svg", 4},
        {R"svg(<use href="#other" xlink:href="#tile"/>)svg", 6},
        {R"svg(<defs><linearGradient id="g" href="#base"/></defs>
            <rect width="8" height="1" fill="url(#g)"/>)svg",
         8},
        {R"svg(<defs><linearGradient id="g" xlink:href="#base"/></defs>
            <rect width="8" height="1" fill="url(#g)"/>)svg",
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto r = loadBody(std::string(kTargets) + c.body);
        ASSERT_TRUE(r.document) << errorLines(r);
        const engine::ArtNode& drawn = r.document->root.children.at(0);
        EXPECT_DOUBLE_EQ(drawn.transform.mapRect(artc::artworkBounds(drawn)).w, c.width);
        if (drawn.kind == engine::ArtNode::Kind::Shape) { // the gradient's stops came through
            EXPECT_EQ(std::get<engine::LinearGradient>(drawn.items->at(0).fill).stops.size(), 2u);
        }
    }
}

// A broken reference is one error naming the file, the line and the element
// that holds it, with its id.
TEST(SvgReference, BrokenReferencesNameTheElementThatHoldsThem) {
    struct Case {
        const char* body;
        const char* error;
    };
    const Case cases[] = {
        {R"svg(<use id="u" href="#missing"/>)svg",
         "test.svg:7: <use id=\"u\">: unknown reference '#missing'"},
        {R"svg(<use id="u" xlink:href="#missing"/>)svg",
         "test.svg:7: <use id=\"u\">: unknown reference '#missing'"},
        {R"svg(<use id="u" href="tile"/>)svg",
         "test.svg:7: <use id=\"u\">: 'tile' is not a reference to "
         "an element of this document, as \"#id\""},
        {R"svg(<use id="u" href="#"/>)svg",
         "test.svg:7: <use id=\"u\">: '#' is not a reference to an "
         "element of this document, as \"#id\""},
        {R"svg(<use id="u"/>)svg",
         "test.svg:7: <use id=\"u\">: needs an href to an element of this document, as \"#id\""},
        {R"svg(<rect id="r" width="1" height="1" fill="url(#missing)"/>)svg",
         "test.svg:7: <rect id=\"r\">: unknown gradient '#missing'"},
        {R"svg(<rect id="r" width="1" height="1" fill="url(#tile)"/>)svg",
         "test.svg:7: <rect id=\"r\">: '#tile' names a <rect>, not a gradient"},
        // A gradient's own broken template is reported at the gradient, once
        // however many shapes use it.
        {R"svg(<defs><linearGradient id="g" xlink:href="#missing"/></defs>
            <rect width="1" height="1" fill="url(#g)"/><rect width="2" height="1" fill="url(#g)"/>)svg",
         "test.svg:7: <linearGradient id=\"g\">: unknown reference '#missing'"},
        {R"svg(<defs><linearGradient id="g" href="other.svg#base"/></defs>
            <rect width="1" height="1" fill="url(#g)"/>)svg",
         "test.svg:7: <linearGradient id=\"g\">: 'other.svg#base' is not a reference to an "
         "element of this document, as \"#id\""},
        {R"svg(<defs><linearGradient id="g" href="#tile"/></defs>
            <rect width="1" height="1" fill="url(#g)"/>)svg",
         "test.svg:7: <linearGradient id=\"g\">: '#tile' names a <rect>, not a gradient"},
        {R"svg(<defs><linearGradient id="a" href="#b"/>
            <linearGradient id="b" href="#a"/></defs>
            <rect width="1" height="1" fill="url(#a)"/>)svg",
         "test.svg:8: <linearGradient id=\"b\">: '#a' leads back to this gradient"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto r = loadBody(std::string(kTargets) + c.body);
        EXPECT_FALSE(r.document);
        ASSERT_EQ(r.diagnostics.errors.size(), 1u) << errorLines(r);
        EXPECT_EQ(r.diagnostics.errors[0].text(), c.error);
    }
}

TEST(SvgReference, OnlyLocalReferencesResolve) {
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(R"svg(<svg><g id="a"/></svg>)svg"));
    const artc::IdMap ids{{"a", xml.child("svg").child("g")}};
    const auto found = artc::resolveReference(ids, "#a");
    ASSERT_TRUE(found) << found.error().message;
    EXPECT_EQ(*found, xml.child("svg").child("g"));
    for (const char* bad : {"a", "#", "", "#b", "url(#a)"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(artc::resolveReference(ids, bad));
    }
}

} // namespace
