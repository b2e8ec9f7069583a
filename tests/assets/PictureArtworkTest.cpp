// The artwork of the picture frames against the catalogue: each frame holds
// its row's areas and no other, the palette and the back control; and the
// shared palette is one a child can use.

#include "coloring/ColorText.h"
#include "coloring/GetColor.h"
#include "coloring/PictureScreenNames.h"
#include "engine/artwork/ArtworkCodec.h"
#include "engine/artwork/EmbeddedArtwork.h"
#include "engine/display/Container.h"
#include "engine/timeline/ArtworkBuilder.h"
#include "engine/timeline/FrameNames.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <set>

namespace {

using engine::DisplayObject;

const engine::Artwork& embedded() {
    static const engine::Artwork art = [] {
        return engine::decodeArtwork(engine::embeddedArtworkBytes()).take();
    }();
    return art;
}

// Every name ending in "_mc" anywhere on the frame, nested ones included.
void collectAreaNames(const DisplayObject& obj, std::set<std::string>& out) {
    if (obj.name().ends_with("_mc"))
        out.insert(obj.name());
    if (const auto* c = dynamic_cast<const engine::Container*>(&obj))
        for (std::size_t i = 0; i < c->numChildren(); ++i)
            collectAreaNames(c->childAt(i), out);
}

// The frame's objects, held in one root so that stage positions are right.
struct Frame {
    engine::Container root;
    engine::NameIndex names;

    explicit Frame(int frame) {
        const engine::Artwork& art = embedded();
        for (auto& obj : engine::buildFrame(art, art.clips.front(), frame))
            root.addChild(std::move(obj));
        engine::indexNames(root, names);
    }
    const DisplayObject* named(const std::string& name) const {
        const auto it = names.find(name);
        return it == names.end() ? nullptr : it->second;
    }
};

engine::Rect stageBounds(const DisplayObject& obj) {
    return obj.localToStage().mapRect(obj.localBounds());
}

TEST(PictureArtwork, EveryFrameHoldsItsRowsAreasOnlyThePaletteAndTheBackControl) {
    for (const coloring::PictureEntry& e : coloring::pictureCatalogue()) {
        SCOPED_TRACE(std::string(e.label));
        const Frame frame(e.frame);
        std::set<std::string> found;
        collectAreaNames(frame.root, found);
        EXPECT_EQ(found, std::set<std::string>(e.areas.begin(), e.areas.end()));

        for (const std::string& area : e.areas) {
            const DisplayObject* obj = frame.named(area);
            ASSERT_NE(obj, nullptr) << area << " is not reachable by name";
            EXPECT_EQ(obj->kind(), engine::ObjectKind::Clip) << area;
            // Sampled in full only when the artwork starts at the origin.
            EXPECT_GT(obj->localBounds().x, -1) << area;
            EXPECT_GT(obj->localBounds().y, -1) << area;
        }
        for (int n = 1; n <= coloring::kSwatchCount; ++n) {
            const DisplayObject* swatch = frame.named(coloring::swatchName(n));
            ASSERT_NE(swatch, nullptr) << coloring::swatchName(n);
            EXPECT_EQ(swatch->kind(), engine::ObjectKind::Clip);
        }
        const DisplayObject* back = frame.named(std::string(coloring::kBackControl));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->kind(), engine::ObjectKind::Button);
    }
}

TEST(PictureArtwork, PaletteIsSeventeenDistinctComfortableSwatches) {
    const Frame frame(coloring::pictureCatalogue().front().frame);
    // A stage unit is at least 2.25 device pixels on a phone held sideways;
    // 38 units make a target of 85 pixels or more.
    constexpr double kMinTarget = 38;
    constexpr double kBannerTop = 420;
    std::set<std::string> colors;
    std::vector<engine::Rect> placed;
    for (int n = 1; n <= coloring::kSwatchCount; ++n) {
        const std::string name = coloring::swatchName(n);
        SCOPED_TRACE(name);
        const DisplayObject& swatch = *frame.named(name);
        const engine::Rect local = swatch.localBounds();
        EXPECT_GT(local.x, -1);
        EXPECT_GT(local.y, -1);
        const engine::Rect b = stageBounds(swatch);
        EXPECT_GE(b.w, kMinTarget);
        EXPECT_GE(b.h, kMinTarget);
        EXPECT_LE(b.bottom(), kBannerTop);
        for (const engine::Rect& other : placed)
            EXPECT_TRUE(b.intersected(other).empty()) << "overlaps an earlier swatch";
        placed.push_back(b);

        const engine::Point centre{b.x + b.w / 2, b.y + b.h / 2};
        const std::optional<std::string> color = coloring::GetColor(swatch, centre);
        ASSERT_TRUE(color);
        colors.insert(*color);
    }
    EXPECT_EQ(colors.size(), 17u);
    // Distinct to a child's eye, not just different numbers.
    for (auto a = colors.begin(); a != colors.end(); ++a) {
        for (auto b = std::next(a); b != colors.end(); ++b) {
            const auto ca = engine::Color::fromRgb24(coloring::colorFromText(*a));
            const auto cb = engine::Color::fromRgb24(coloring::colorFromText(*b));
            const double dr = ca.r - cb.r, dg = ca.g - cb.g, db = ca.b - cb.b;
            EXPECT_GE(std::sqrt(dr * dr + dg * dg + db * db), 60) << *a << " and " << *b;
        }
    }
    EXPECT_TRUE(colors.contains("ffffff"));
    EXPECT_TRUE(colors.contains("0"));
}

} // namespace
