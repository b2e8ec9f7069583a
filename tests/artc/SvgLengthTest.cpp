#include "artc/SvgLength.h"

#include "SvgTestDocument.h"

#include <gtest/gtest.h>

namespace {

using artc::Axis;
using artc_test::errorLines;
using artc_test::loadBody;

// Percentages take the frame's width, its height or its normalised diagonal:
// for 20 x 140 the diagonal is sqrt((20² + 140²) / 2) = 100.
TEST(SvgLength, PercentagesReferToTheirAxis) {
    const engine::Rect frame{5, 5, 20, 140};
    struct Case {
        const char* text;
        Axis axis;
        double value;
    };
    const Case cases[] = {
        {"50%", Axis::X, 10},  {"50%", Axis::Y, 70},   {"50%", Axis::Diagonal, 50},
        {"-25%", Axis::X, -5}, {"1e2%", Axis::Y, 140}, {"7", Axis::Diagonal, 7},
        {"7px", Axis::Y, 7},   {" 7px\t", Axis::X, 7}, {"+.5", Axis::X, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = artc::parseLength(c.text, c.axis, frame);
        ASSERT_TRUE(v) << v.error().message;
        EXPECT_DOUBLE_EQ(*v, c.value);
    }
}

// The same length strings on a rect's width and on a gradient's x2 (in user
// space, where percentages take the document's width): accepted with the
// same value, or refused with the same reason, each naming the element.
struct SharedLengthCase {
    const char* text;
    double value;       // when accepted
    const char* reason; // when refused: part of the message's reason
};

const SharedLengthCase kSharedLengths[] = {
    {"10", 10, nullptr},
    {"10px", 10, nullptr},
    {" 10px ", 10, nullptr},
    {"2.5e1", 25, nullptr},
    {"50%", 100, nullptr}, // of the 200 wide viewBox
    {"10mm", 0, "unit 'mm' is not supported"},
    {"1em", 0, "unit 'em' is not supported"},
    {"10 px", 0, "unit ' px' is not supported"},
    {"10%%", 0, "unit '%%' is not supported"},
    {"px", 0, "expected a number, a number in px or a percentage"},
    {"", 0, "expected a number, a number in px or a percentage"},
};

TEST(SvgLength, RectAndGradientAcceptTheSameLengths) {
    for (const SharedLengthCase& c : kSharedLengths) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        const auto rect =
            loadBody(std::string("<rect width=\"") + c.text + "\" height=\"10\"/>", "0 0 200 100");
        const auto gradient = loadBody(
            std::string("<defs><linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x2=\"") +
                c.text +
                "\">\n<stop stop-color=\"red\"/><stop offset=\"1\" stop-color=\"blue\"/>"
                "</linearGradient></defs>\n"
                "<rect width=\"1\" height=\"1\" fill=\"url(#g)\"/>",
            "0 0 200 100");
        if (!c.reason) {
            ASSERT_TRUE(rect.document) << errorLines(rect);
            ASSERT_TRUE(gradient.document) << errorLines(gradient);
            const auto& rectItem = rect.document->root.children.at(0).items->at(0);
            EXPECT_DOUBLE_EQ(rectItem.path.bounds().w, c.value);
            const auto& gradientItem = gradient.document->root.children.at(0).items->at(0);
            EXPECT_DOUBLE_EQ(std::get<engine::LinearGradient>(gradientItem.fill).end.x, c.value);
            continue;
        }
        ASSERT_EQ(rect.diagnostics.errors.size(), 1u) << errorLines(rect);
        ASSERT_EQ(gradient.diagnostics.errors.size(), 1u) << errorLines(gradient);
        const std::string bad = std::string("bad value '") + c.text + "' for ";
        EXPECT_EQ(rect.diagnostics.errors[0].text().rfind(
                      "test.svg:2: <rect>: " + bad + "width (" + c.reason, 0),
                  0u)
            << rect.diagnostics.errors[0].text();
        // Reported at the gradient that holds the value.
        EXPECT_EQ(gradient.diagnostics.errors[0].text().rfind(
                      "test.svg:2: <linearGradient id=\"g\">: " + bad + "x2 (" + c.reason, 0),
                  0u)
            << gradient.diagnostics.errors[0].text();
    }
}

// A circle's radius and a radial gradient's radius are percentages of the
// diagonal; cy and fy of the height.
TEST(SvgLength, RadiiArePercentagesOfTheDiagonal) {
    const auto r = loadBody(R"svg(<defs>
        <radialGradient id="g" gradientUnits="userSpaceOnUse" cx="0" cy="50%" r="10%" fy="25%">
          <stop stop-color="red"/><stop offset="1" stop-color="blue"/>
        </radialGradient></defs>
      <circle id="c" cx="50%" cy="50%" r="10%" fill="url(#g)"/>)svg",
                            "0 0 20 140");
    ASSERT_TRUE(r.document) << errorLines(r);
    const engine::ArtNode& c = r.document->root.children.at(0);
    EXPECT_DOUBLE_EQ(artc::artworkBounds(c).w, 20); // r = 10 of the diagonal 100
    EXPECT_DOUBLE_EQ(c.transform.tx, 0);            // cx 10 - r 10
    EXPECT_DOUBLE_EQ(c.transform.ty, 60);           // cy 70 - r 10
    const auto& g = std::get<engine::RadialGradient>(c.items->at(0).fill);
    EXPECT_DOUBLE_EQ(g.radius, 10);
    EXPECT_DOUBLE_EQ(g.focal.y, 35);
}

} // namespace
