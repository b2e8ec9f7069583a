// A prepared form composited under a moving transform against its items
// drawn from their paths: the same look to within resampling at the edges,
// the same pixels however the clip cuts it, and a level kept once made.
#include "engine/gfx/PreparedForm.h"

#include "engine/gfx/RenderBackend.h"
#include "engine/gfx/Renderer.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr int kW = 200, kH = 160;

// A star edged in ink and haloed in white, tips 1 from the origin.
std::vector<ShapeItem> star() {
    Path tips;
    tips.moveTo({0, -1});
    tips.lineTo({0.3, -0.3});
    tips.lineTo({1, 0});
    tips.lineTo({0.3, 0.3});
    tips.lineTo({0, 1});
    tips.lineTo({-0.3, 0.3});
    tips.lineTo({-1, 0});
    tips.lineTo({-0.3, -0.3});
    tips.close();
    ShapeItem halo;
    halo.path = tips;
    halo.stroke = Color{255, 255, 255, 255};
    halo.strokeStyle = {0.6, LineCap::Round, LineJoin::Round, 4};
    ShapeItem body;
    body.path = tips;
    body.fill = Color{80, 210, 255, 255};
    body.stroke = Color{43, 36, 64, 255};
    body.strokeStyle = {0.24, LineCap::Round, LineJoin::Round, 4};
    return {halo, body};
}

void ground(Renderer& r) {
    r.clear({0, 0, kW, kH}, Color{255, 210, 0, 255});
    r.clear({0, 60, kW, 40}, Color{200, 60, 90, 255});
}

// The form (or, without one, its items) drawn under `toDevice` within the
// clip's rectangles.
ImageBuffer draw(const PreparedForm& form, const Affine& toDevice, bool fromForm,
                 const Region* clip = nullptr) {
    ImageBuffer image(kW, kH);
    const std::unique_ptr<Renderer> r = makeRenderer(image);
    ground(*r);
    if (clip)
        r->pushClipRects(*clip, {0, 0, kW, kH});
    r->setTransform(toDevice);
    if (!fromForm || !r->drawForm(form, toDevice)) {
        for (const ShapeItem& item : *form.items()) {
            if (!isNone(item.fill))
                r->fillPath(item.path, item.fill, item.fillRule);
            r->strokePath(item.path, item.stroke, item.strokeStyle);
        }
    }
    if (clip)
        r->popClip();
    return image;
}

int channel(const ImageBuffer& image, int x, int y, int c) {
    return image
        .data()[std::size_t(y) * std::size_t(image.stride()) + std::size_t(x) * 4 + std::size_t(c)];
}

TEST(PreparedForm, LooksAsItsPathsUnderMovingTransforms) {
    const PreparedForm form(star());
    // Sizes between the prepared ones and on them, at fractions of a pixel.
    const Affine cases[] = {
        {20, 0, 0, 20, 60.3, 50.7},
        {37.3, 0, 0, 37.3, 100.45, 80.1},
        {45.254834, 0, 0, 45.254834, 99.5, 79.5},
        {64, 0, 0, 64, 100, 80},
    };
    for (const Affine& m : cases) {
        SCOPED_TRACE(m.a);
        const ImageBuffer paths = draw(form, m, false), formed = draw(form, m, true);
        // Where the paths leave a pixel and all its neighbours alike (inside
        // a part, or beside the star), the form gives it too, to two levels;
        // over the whole, the edges differ by little.
        long total = 0;
        int worstInside = 0;
        for (int y = 1; y < kH - 1; ++y) {
            for (int x = 1; x < kW - 1; ++x) {
                for (int c = 0; c < 4; ++c) {
                    const int p = channel(paths, x, y, c);
                    bool flat = true;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            flat = flat && channel(paths, x + dx, y + dy, c) == p;
                    const int d = std::abs(p - channel(formed, x, y, c));
                    total += d;
                    if (flat)
                        worstInside = std::max(worstInside, d);
                }
            }
        }
        EXPECT_LE(worstInside, 2);
        EXPECT_LT(double(total) / (kW * kH * 4), 1.0) << "the mean difference, in levels";
    }
}

TEST(PreparedForm, GivesThePixelsItGivesWholeUnderAnyClip) {
    const PreparedForm form(star());
    const Affine m{41.7, 0, 0, 41.7, 97.35, 78.6};
    const ImageBuffer whole = draw(form, m, true);
    Region bands;
    bands.add({0, 13, kW, 29});
    bands.add({0, 55, kW, 3});
    bands.add({0, 71, kW, 60});
    const ImageBuffer cut = draw(form, m, true, &bands);
    for (const DeviceRect& r : bands)
        for (int y = r.y; y < r.bottom(); ++y)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 4; ++c)
                    ASSERT_EQ(channel(whole, x, y, c), channel(cut, x, y, c)) << x << "," << y;
}

TEST(PreparedForm, KeepsEachLevelOnceMade) {
    const PreparedForm form(star());
    const PreparedForm::Level a = form.level(30);
    ASSERT_NE(a.image, nullptr);
    EXPECT_GE(a.scale, 30);
    EXPECT_LT(a.scale, 30 * 1.4143);
    EXPECT_EQ(form.level(a.scale).image, a.image) << "a size on a step is that step";
    EXPECT_NE(form.level(a.scale * 1.01).image, a.image);
    // No bitmap grows past the largest side: a finer form has none, and
    // is drawn from its items.
    // (The star is 2.6 units across with its halo: 90.5 pixels a unit fit,
    // the next step, 128, would not.)
    const PreparedForm::Level finest = form.level(80);
    ASSERT_NE(finest.image, nullptr);
    EXPECT_LE(std::max(finest.image->width(), finest.image->height()), PreparedForm::kMaxSide);
    EXPECT_EQ(form.level(100).image, nullptr);
    EXPECT_EQ(PreparedForm({}).level(30).image, nullptr);
    EXPECT_EQ(form.level(0).image, nullptr);
}

} // namespace
} // namespace engine
