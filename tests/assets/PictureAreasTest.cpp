// Every area of every picture, seen as a child sees it: painted in a
// colour of its own, it must show a clear patch of that colour on the screen
// (not hidden under another area or under the lines), wide enough for a
// finger, and a tap in the middle of that patch must fill that area and no
// other.

#include "app/App.h"
#include "app/AppRoot.h"
#include "assets/ColorPatch.h"
#include "assets/StageFit.h"
#include "coloring/PictureCatalogue.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/HitTest.h"
#include "engine/display/Render.h"
#include "platform/headless/HeadlessDriver.h"
#include "support/DriverSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using artwork_test::ColorPatch;
using artwork_test::StageFit;
using coloring::PictureEntry;
using platform::headless::HeadlessDriver;

// Clearly distinct colours, none of them black, white or grey (the colours
// of the line art), as many as the largest picture has areas. Each must be
// absent from the unfilled screen where it is looked for; the test checks.
constexpr std::array<engine::Rgb24, 25> kAreaColors = {
    0xE6194B, 0x3CB44B, 0xFFE119, 0x4363D8, 0xF58231, 0x911EB4, 0x42D4F4, 0xF032E6, 0xBFEF45,
    0xFABED4, 0x469990, 0xDCBEFF, 0x9A6324, 0xFFFAC8, 0x800001, 0xAAFFC3, 0x808001, 0xFFD8B1,
    0x000076, 0x2F4F4E, 0xC71585, 0x7B68ED, 0x00FA9B, 0xB8860C, 0x1E90FE};

// A device size at which a stage unit is two pixels.
constexpr int kDeviceWidth = 1280, kDeviceHeight = 960;
// Fewest pixels of its own colour an area must show at that size.
constexpr int kMinPatchPixels = 40;
// Diameter, in stage units, of the round spot of pure fill colour every area
// must show somewhere: about a small finger's width, less the outlines.
constexpr double kMinSpotDiameter = 10;

std::string hex(engine::Rgb24 c) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(c));
    return text;
}

// A colour transform as the test's messages name it.
std::string describe(const engine::ColorTransform& ct) {
    if (ct.isIdentity())
        return "unfilled";
    const engine::Rgb24 offsets = (engine::Rgb24(ct.redOffset) << 16) |
                                  (engine::Rgb24(ct.greenOffset) << 8) |
                                  engine::Rgb24(ct.blueOffset);
    if (ct == engine::ColorTransform::fill(offsets))
        return "filled " + hex(offsets);
    return "tinted by some other colour transform";
}

// Shows the picture afresh: its objects are made anew, unfilled.
void enterPicture(HeadlessDriver& d, const PictureEntry& picture) {
    d.root().playSequence("coloring", 1);
    testsupport::must(d.settle());
    d.root().showScreen(picture.label);
}

engine::Rect stageBounds(const engine::DisplayObject& obj) {
    return obj.localToStage().mapRect(obj.localBounds());
}

// The colour that a tap on swatch `name` at the driver's tap point picks:
// its own artwork under the pointer.
std::optional<engine::Rgb24> swatchColorAtTap(const HeadlessDriver& d, const char* name) {
    const engine::DisplayObject* swatch = d.named(name);
    const auto point = d.tapPoint(name);
    if (!swatch || !point)
        return std::nullopt;
    const engine::Point local = swatch->stageToLocal(*point);
    return engine::renderAlonePixel(*swatch, static_cast<int>(local.x), static_cast<int>(local.y))
        .rgb24();
}

// What one area shows of itself when every area is painted.
struct AreaPatch {
    std::string area;
    engine::Rgb24 color = 0;
    int pixels = 0;
    double spotDiameter = 0;             // stage units
    std::optional<engine::Point> centre; // stage point in the middle of the patch
};

class PictureAreas : public testing::TestWithParam<int> {
  protected:
    const PictureEntry& picture() const { return coloring::pictureCatalogue().at(GetParam()); }

    void SetUp() override {
        enterPicture(driver_, picture());
        ASSERT_EQ(driver_.currentLabel(), picture().label);
        ASSERT_LE(picture().areas.size(), kAreaColors.size());
        for (const std::string& name : picture().areas)
            ASSERT_NE(driver_.named(name), nullptr) << picture().label << ": no area " << name;
    }

    // Paints every area its own colour, renders the screen and measures
    // each area's patch inside the area's bounds.
    std::vector<AreaPatch> paintAndMeasure() {
        const std::vector<std::string>& areas = picture().areas;
        const StageFit fit = StageFit::of(driver_.app(), kDeviceWidth, kDeviceHeight);
        const auto deviceBounds = [&](const std::string& name) {
            return fit.toDevice(stageBounds(*driver_.named(name)));
        };
        // Before any fill, no area's colour may show where it will be counted.
        const engine::ImageBuffer unfilled = driver_.renderToImage(kDeviceWidth, kDeviceHeight);
        for (std::size_t i = 0; i < areas.size(); ++i)
            EXPECT_EQ(ColorPatch(unfilled, deviceBounds(areas[i]), kAreaColors[i]).pixelCount(), 0)
                << picture().label << ": the unfilled screen already shows " << hex(kAreaColors[i])
                << " inside " << areas[i] << "; give the test another colour";

        for (std::size_t i = 0; i < areas.size(); ++i)
            driver_.named(areas[i])->setColorTransform(
                engine::ColorTransform::fill(kAreaColors[i]));
        const engine::ImageBuffer image = driver_.renderToImage(kDeviceWidth, kDeviceHeight);

        std::vector<AreaPatch> patches;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            AreaPatch p;
            p.area = areas[i];
            p.color = kAreaColors[i];
            const ColorPatch patch(image, deviceBounds(areas[i]), p.color);
            p.pixels = patch.pixelCount();
            if (const auto deepest = patch.deepestPixel()) {
                p.spotDiameter = 2 * deepest->clearance / fit.scale;
                p.centre = fit.pixelCentre(deepest->x, deepest->y);
            }
            patches.push_back(p);
        }
        return patches;
    }

    HeadlessDriver driver_ = testsupport::driver();
};

TEST_P(PictureAreas, EveryAreaShowsAClearPatchOfItsFill) {
    for (const AreaPatch& p : paintAndMeasure()) {
        EXPECT_GE(p.pixels, kMinPatchPixels) << picture().label << ": " << p.area << " shows only "
                                             << p.pixels << " pixels of its fill " << hex(p.color)
                                             << ": hidden under another area or under the lines";
        if (p.centre) {
            EXPECT_GE(p.spotDiameter, kMinSpotDiameter)
                << picture().label << ": " << p.area
                << " is too narrow for a finger: its widest spot of colour is about "
                << p.spotDiameter << " units across, at stage point " << p.centre->x << ","
                << p.centre->y;
        }
    }
}

TEST_P(PictureAreas, ATapInTheMiddleOfAPatchFillsThatAreaAlone) {
    const std::vector<std::string>& areas = picture().areas;
    for (const AreaPatch& patch : paintAndMeasure()) {
        // An area that shows too little is the other test's failure.
        if (!patch.centre || patch.pixels < kMinPatchPixels)
            continue;
        SCOPED_TRACE(std::string(picture().label) + ": tap on " + patch.area + " at stage " +
                     std::to_string(patch.centre->x) + "," + std::to_string(patch.centre->y));
        enterPicture(driver_, picture());
        const std::optional<engine::Rgb24> picked = swatchColorAtTap(driver_, "c1");
        ASSERT_TRUE(picked.has_value()) << "swatch c1 cannot be tapped";
        testsupport::must(driver_.tap("c1"));
        driver_.tapAt(*patch.centre);

        const engine::DisplayObject* hit = engine::hitTest(driver_.root(), *patch.centre);
        for (const std::string& name : areas) {
            const engine::ColorTransform expected = name == patch.area
                                                        ? engine::ColorTransform::fill(*picked)
                                                        : engine::ColorTransform{};
            EXPECT_EQ(describe(driver_.named(name)->colorTransform()), describe(expected))
                << name << " after the tap (the point hits "
                << (hit ? (hit->name().empty() ? "an unnamed object" : hit->name()) : "nothing")
                << ")";
        }
    }
}

std::string pictureName(const testing::TestParamInfo<int>& info) {
    return std::string(coloring::pictureCatalogue().at(info.param).label);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, PictureAreas, testing::Range(0, coloring::kPictureCount),
                         pictureName);

} // namespace
