// Strokes drawn from their prepared forms against the same strokes stroked
// by the backend: the same pixels, under transforms with fractions of a
// pixel, caps and joins, and clips of one or several rectangles; and what
// the store keeps.
#include "engine/gfx/StrokeForms.h"

#include "engine/gfx/RenderBackend.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr int kW = 160, kH = 120;
constexpr Color kInk{20, 24, 30, 255};
// Where strokes are prepared for: no side that cuts them.
constexpr DeviceRect kEverywhere{-100000, -100000, 200000, 200000};

// One path, so that its version, which names it to the forms, stays.
const Path& outline() {
    static const Path path = [] {
        Path p;
        p.moveTo({10, 10});
        p.cubicTo({40, -5}, {70, 40}, {60, 60});
        p.lineTo({20, 50});
        p.lineTo({30, 25});
        p.close();
        p.moveTo({5, 70});
        p.lineTo({70, 72});
        p.lineTo({35, 20});
        return p;
    }();
    return path;
}

// What lies under the stroke: a light ground and a coloured band, so mixing
// at the edges shows.
void ground(Renderer& r) {
    r.clear({0, 0, kW, kH}, Color{250, 248, 240, 255});
    r.clear({0, 40, kW, 30}, Color{200, 60, 90, 255});
}

// OneRect cuts the stroke on all four sides, which cairo samples, so it is
// stroked as ever; RowsOnly cuts its top and bottom, which the form keeps.
enum class Clip { None, OneRect, RowsOnly, SeveralRects };

struct Case {
    const char* name;
    Affine toDevice;
    StrokeStyle style;
    Clip clip;
};

// The rows of the pieces below, across the image: how a renderer clips to
// them (Renderer::pushClipRects).
constexpr DeviceRect kBands[] = {{0, 5, kW, 20}, {0, 30, kW, 40}};

void stroke(ImageBuffer& image, const Case& c, StrokeForms* forms) {
    const std::unique_ptr<Renderer> r = makeRenderer(image);
    ground(*r);
    r->useStrokeForms(forms);
    if (c.clip == Clip::OneRect)
        r->pushClip({13, 7, 97, 61});
    if (c.clip == Clip::RowsOnly)
        r->pushClip({0, 30, kW, 30});
    if (c.clip == Clip::SeveralRects) {
        Region pieces;
        pieces.add({0, 5, 50, 20});
        pieces.add({60, 30, 80, 40});
        r->pushClipRects(pieces, {0, 0, kW, kH});
    }
    r->setTransform(c.toDevice);
    r->strokePath(outline(), kInk, c.style);
    if (c.clip != Clip::None)
        r->popClip();
}

// The stroke as the backend strokes it, each pixel as under a clip of one
// rectangle (cairo samples a shape that a clip of several rectangles cuts,
// so those are drawn a rectangle at a time).
void strokeDirectly(ImageBuffer& image, const Case& c) {
    if (c.clip != Clip::SeveralRects) {
        stroke(image, c, nullptr);
        return;
    }
    const std::unique_ptr<Renderer> r = makeRenderer(image);
    ground(*r);
    r->setTransform(c.toDevice);
    for (const DeviceRect& band : kBands) {
        r->pushClip(band.toRect());
        r->strokePath(outline(), kInk, c.style);
        r->popClip();
    }
}

int worstDifference(const ImageBuffer& a, const ImageBuffer& b) {
    int worst = 0;
    for (int y = 0; y < kH; ++y) {
        const std::uint8_t* pa = a.data() + std::size_t(y) * std::size_t(a.stride());
        const std::uint8_t* pb = b.data() + std::size_t(y) * std::size_t(b.stride());
        for (int x = 0; x < kW * 4; ++x)
            worst = std::max(worst, std::abs(int(pa[x]) - int(pb[x])));
    }
    return worst;
}

TEST(StrokeForms, DrawTheStrokesOwnPixels) {
    const StrokeStyle round{3.5, LineCap::Round, LineJoin::Round, 4};
    const StrokeStyle miter{2.2, LineCap::Square, LineJoin::Miter, 10};
    const StrokeStyle hairline{0.6, LineCap::Butt, LineJoin::Bevel, 4};
    const Case cases[] = {
        {"scaled, fractional offset", {1.7, 0, 0, 1.7, 3.37, 2.81}, round, Clip::None},
        {"whole offset", {1, 0, 0, 1, 12, 9}, miter, Clip::None},
        {"rotated", Affine::rotationDegrees(17) * Affine::translation(20.4, -3.2), miter,
         Clip::None},
        {"hairline", {1.3, 0, 0, 1.3, 0.5, 0.25}, hairline, Clip::None},
        {"one clip rectangle", {1.7, 0, 0, 1.7, 3.37, 2.81}, round, Clip::OneRect},
        {"rows of a clip", {1.7, 0, 0, 1.7, 3.37, 2.81}, round, Clip::RowsOnly},
        {"several clip rectangles", {1.7, 0, 0, 1.7, 3.37, 2.81}, round, Clip::SeveralRects},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuffer stroked(kW, kH), formed(kW, kH);
        strokeDirectly(stroked, c);
        StrokeForms forms;
        forms.prepare(outline(), c.toDevice, c.style, kEverywhere);
        ASSERT_EQ(forms.count(), 1U);
        stroke(formed, c, &forms);
        EXPECT_LE(worstDifference(stroked, formed), 1);
    }
}

TEST(StrokeForms, OnlyPreparedOpaqueStrokesAreDrawnFromThem) {
    const Case c{"", {2, 0, 0, 2, 0.5, 0.5}, {}, Clip::None};
    StrokeForms forms;
    ImageBuffer image(kW, kH);
    for (int i = 0; i < 2; ++i)
        stroke(image, c, &forms);
    EXPECT_EQ(forms.count(), 0U);
    forms.prepare(outline(), c.toDevice, c.style, kEverywhere);
    EXPECT_EQ(forms.count(), 1U);
    EXPECT_GT(forms.bytes(), 0U);

    // The same again is there already; moved even by whole pixels, cairo
    // may round its outline otherwise, so it has a form of its own.
    forms.prepare(outline(), c.toDevice, c.style, kEverywhere);
    EXPECT_EQ(forms.count(), 1U);
    forms.prepare(outline(), {2, 0, 0, 2, 7.5, -2.5}, {}, kEverywhere);
    EXPECT_EQ(forms.count(), 2U);
    // One that would be drawn where a clip's side cuts it is always stroked.
    forms.prepare(outline(), {2, 0, 0, 2, 7.75, -2.5}, {}, {20, 0, 60, kH});
    EXPECT_EQ(forms.count(), 2U);
}

TEST(StrokeForms, ATallStrokeIsRasterisedInStrips) {
    // About 1,400 x 1,500 pixels: more than one strip of its bitmap.
    const Case c{"", {20, 0, 0, 20, 0.3, 0.7}, {2, LineCap::Round, LineJoin::Round, 4}, Clip::None};
    constexpr int kSide = 1600;
    ImageBuffer stroked(kSide, kSide), formed(kSide, kSide);
    StrokeForms forms;
    forms.prepare(outline(), c.toDevice, c.style, kEverywhere);
    for (ImageBuffer* image : {&stroked, &formed}) {
        const std::unique_ptr<Renderer> r = makeRenderer(*image);
        r->clear({0, 0, kSide, kSide}, Color{250, 248, 240, 255});
        r->useStrokeForms(image == &formed ? &forms : nullptr);
        r->setTransform(c.toDevice);
        r->strokePath(outline(), kInk, c.style);
    }
    int worst = 0;
    for (int y = 0; y < kSide; ++y) {
        const std::uint8_t* a = stroked.data() + std::size_t(y) * std::size_t(stroked.stride());
        const std::uint8_t* b = formed.data() + std::size_t(y) * std::size_t(formed.stride());
        for (int x = 0; x < kSide * 4; ++x)
            worst = std::max(worst, std::abs(int(a[x]) - int(b[x])));
    }
    EXPECT_LE(worst, 1);
}

TEST(StrokeForms, KeepToTheirBudget) {
    StrokeForms one;
    one.prepare(outline(), {3, 0, 0, 3, 0, 0}, {}, kEverywhere);
    const std::size_t budget = one.bytes() * 5 / 2;
    StrokeForms forms(budget);
    for (int i = 0; i < 40; ++i)
        forms.prepare(outline(), {3, 0, 0, 3, 0.01 * i, 0}, {}, kEverywhere);
    EXPECT_LE(forms.bytes(), budget);
    EXPECT_GT(forms.count(), 0U);
    forms.clear();
    EXPECT_EQ(forms.count(), 0U);
    EXPECT_EQ(forms.bytes(), 0U);
}

} // namespace
} // namespace engine
