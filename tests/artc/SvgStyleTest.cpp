#include "artc/SvgStyle.h"

#include "artc/SvgColor.h"
#include "artc/SvgTransform.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;

TEST(SvgColor, ParsesEveryNotation) {
    const std::pair<const char*, std::optional<Color>> cases[] = {
        {"#f00", Color{255, 0, 0, 255}},
        {"#0A0b0C", Color{10, 11, 12, 255}},
        {" #abc ", Color{0xaa, 0xbb, 0xcc, 255}},
        {"rgb(1, 2, 3)", Color{1, 2, 3, 255}},
        {"rgb(100%,50%,0%)", Color{255, 128, 0, 255}},
        {"RGB(300, -4, 2)", Color{255, 0, 2, 255}}, // clamped
        {"red", Color{255, 0, 0, 255}},
        {"CornflowerBlue", Color{0x64, 0x95, 0xed, 255}},
        {"yellowgreen", Color{0x9a, 0xcd, 0x32, 255}},
        {"aliceblue", Color{0xf0, 0xf8, 0xff, 255}},
        {"#ff", std::nullopt},
        {"#ggg", std::nullopt},
        {"rgb(1,2)", std::nullopt},
        {"rgb(1,2,3,4)", std::nullopt},
        {"reddish", std::nullopt},
        {"none", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(artc::parseColor(text), expected) << text;
}

TEST(SvgPaint, KeywordsAndReferences) {
    using K = artc::PaintSpec::Kind;
    EXPECT_EQ(artc::parsePaint("none")->kind, K::None);
    EXPECT_EQ(artc::parsePaint("currentColor")->kind, K::CurrentColor);
    EXPECT_EQ(artc::parsePaint("url(#g1)")->url, "g1");
    EXPECT_EQ(artc::parsePaint("url('#g2') red")->url, "g2");
    EXPECT_FALSE(artc::parsePaint("url(g1)"));
    EXPECT_FALSE(artc::parsePaint("blurple"));
}

TEST(SvgTransform, ListsComposeLeftToRight) {
    using engine::Affine;
    const std::pair<const char*, Affine> cases[] = {
        {"translate(10)", Affine::translation(10, 0)},
        {"translate(10,20) scale(2)", Affine{2, 0, 0, 2, 10, 20}},
        {"scale(2 3)", Affine::scaling(2, 3)},
        {"matrix(1 2 3 4 5 6)", Affine{1, 2, 3, 4, 5, 6}},
        {"rotate(90 10 10)", Affine{0, 1, -1, 0, 20, 0}},
        {"skewX(45)", Affine{1, 0, 1, 1, 0, 0}},
        {"skewY(45)", Affine{1, 1, 0, 1, 0, 0}},
        {"", Affine{}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const auto t = artc::parseTransform(text);
        ASSERT_TRUE(t);
        for (auto [got, want] : {std::pair{t->a, expected.a},
                                 {t->b, expected.b},
                                 {t->c, expected.c},
                                 {t->d, expected.d},
                                 {t->tx, expected.tx},
                                 {t->ty, expected.ty}})
            EXPECT_NEAR(got, want, 1e-12);
    }
    for (const char* bad : {"translate(1,2", "scale()", "rotate(1 2)", "spin(3)", "matrix(1 2)"})
        EXPECT_FALSE(artc::parseTransform(bad)) << bad;
}

// Resolves the style of the innermost element of `xml` (a chain of nested
// elements) through all its ancestors.
artc::Style innermostStyle(const char* xml, std::vector<std::string>* problems = nullptr) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml));
    artc::Style style;
    std::vector<std::string> local;
    for (pugi::xml_node n = doc.document_element(); n; n = n.first_child())
        style = artc::resolveStyle(n, style, problems ? *problems : local);
    return style;
}

TEST(SvgStyle, Cascade) {
    // Inherited properties flow down; opacity does not.
    const artc::Style s = innermostStyle(
        R"(<g fill="red" stroke="blue" stroke-width="3" fill-opacity="0.5" opacity="0.5"
              stroke-linecap="round" stroke-linejoin="bevel" fill-rule="evenodd"
              stroke-miterlimit="9" stroke-opacity="50%"><rect/></g>)");
    EXPECT_EQ(s.fill.color, (Color{255, 0, 0, 255}));
    EXPECT_EQ(s.stroke.color, (Color{0, 0, 255, 255}));
    EXPECT_EQ(s.strokeStyle.width, 3);
    EXPECT_EQ(s.fillOpacity, 0.5);
    EXPECT_EQ(s.strokeOpacity, 0.5);
    EXPECT_EQ(s.strokeStyle.cap, engine::LineCap::Round);
    EXPECT_EQ(s.strokeStyle.join, engine::LineJoin::Bevel);
    EXPECT_EQ(s.strokeStyle.miterLimit, 9);
    EXPECT_EQ(s.fillRule, engine::FillRule::EvenOdd);
    EXPECT_EQ(s.opacity, 1);

    // style="" overrides the attribute; the child overrides the parent.
    const artc::Style o = innermostStyle(
        R"(<g fill="red" style="fill: lime; stroke-width: 2px"><path fill="blue" style="fill:#00f0f0"/></g>)");
    EXPECT_EQ(o.fill.color, (Color{0, 0xf0, 0xf0, 255}));
    EXPECT_EQ(o.strokeStyle.width, 2);

    // Defaults: black fill, no stroke; "inherit" keeps the parent's value.
    const artc::Style d = innermostStyle(R"(<g fill="red"><rect fill="inherit"/></g>)");
    EXPECT_EQ(d.fill.color, (Color{255, 0, 0, 255}));
    EXPECT_EQ(innermostStyle("<rect/>").fill.color, (Color{0, 0, 0, 255}));
    EXPECT_EQ(innermostStyle("<rect/>").stroke.kind, artc::PaintSpec::Kind::None);

    // display is not inherited in the resolver (the builder skips the whole
    // subtree instead); visibility is, and a child may turn it back on.
    EXPECT_FALSE(innermostStyle(R"(<rect display="none"/>)").displayed);
    EXPECT_FALSE(innermostStyle(R"(<g visibility="hidden"><rect/></g>)").visible);
    EXPECT_TRUE(
        innermostStyle(R"(<g visibility="hidden"><rect visibility="visible"/></g>)").visible);
    EXPECT_EQ(innermostStyle(R"(<g color="lime"><rect/></g>)").color, (Color{0, 255, 0, 255}));
}

TEST(SvgStyle, BadValuesAreReportedAndKeepTheInheritedValue) {
    std::vector<std::string> problems;
    const artc::Style s = innermostStyle(
        R"(<g fill="red"><rect fill="reddish" stroke-width="-1" stroke-linecap="pointy"/></g>)",
        &problems);
    EXPECT_EQ(s.fill.color, (Color{255, 0, 0, 255}));
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], "bad value 'reddish' for fill");
    EXPECT_NE(problems[1].find("stroke-width"), std::string::npos);
    EXPECT_NE(problems[2].find("stroke-linecap"), std::string::npos);
}

} // namespace
