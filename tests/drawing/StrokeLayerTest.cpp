// The stroke layer on its own: what it records, and that its cached,
// incremental rendering shows what drawing every path afresh shows.

#include "drawing/StrokeLayer.h"

#include "engine/display/Container.h"
#include "engine/display/HitTest.h"
#include "engine/display/Render.h"
#include "engine/display/Shape.h"
#include "engine/gfx/RenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using drawing::StrokeLayer;
using drawing::StrokeList;
using engine::Affine;
using engine::ImageBuffer;
using engine::Point;

// A renderer that cannot draw bitmaps, so the layer must draw its paths.
class PathsOnly final : public engine::Renderer {
  public:
    explicit PathsOnly(ImageBuffer& target) : inner_(engine::makeRenderer(target)) {}
    void setTransform(const Affine& m) override { inner_->setTransform(m); }
    void fillPath(const engine::Path& p, const engine::Paint& paint, engine::FillRule r) override {
        inner_->fillPath(p, paint, r);
    }
    void strokePath(const engine::Path& p, const engine::Paint& paint,
                    const engine::StrokeStyle& s) override {
        inner_->strokePath(p, paint, s);
    }
    void pushClip(const engine::Rect& r) override { inner_->pushClip(r); }
    void popClip() override { inner_->popClip(); }
    void clear(const engine::Rect& r, engine::Color c) override { inner_->clear(r, c); }

  private:
    std::unique_ptr<engine::Renderer> inner_;
};

struct Command {
    enum Kind { Style, Move, Line } kind;
    Point p;
    double width = 0;
    engine::Rgb24 color = 0;
};

// Two strokes crossing, a move inside the second, and apart from them a long
// thin zig-zag (where strokes of two colours overlap, the fringe of the upper
// one lies over opaque pixels and could not be told from a wrong colour).
std::vector<Command> scribble() {
    std::vector<Command> c = {{Command::Style, {}, 9, 0xFF0000}, {Command::Move, {10, 10}},
                              {Command::Line, {60, 40}},         {Command::Line, {30, 70}},
                              {Command::Style, {}, 4, 0x0000CE}, {Command::Move, {5, 60}},
                              {Command::Line, {70, 5}},          {Command::Move, {20, 20}},
                              {Command::Line, {25, 45}}};
    c.push_back({Command::Style, {}, 1.5, 0x006939});
    c.push_back({Command::Move, {2, 80}});
    for (int i = 1; i < 40; ++i)
        c.push_back({Command::Line, {2.0 + i * 1.7, i % 2 ? 90.0 : 81.0}});
    return c;
}

template <typename Surface> void apply(Surface& s, const Command& c) {
    switch (c.kind) {
    case Command::Style:
        s.lineStyle(c.width, c.color);
        break;
    case Command::Move:
        s.moveTo(c.p);
        break;
    case Command::Line:
        s.lineTo(c.p);
        break;
    }
}

constexpr int kWidth = 200, kHeight = 240;
constexpr engine::Color kPaper{255, 255, 255, 255};
constexpr Affine kDevice{2.5, 0, 0, 2.5, 3.25, 1.5};

enum class Backend { Bitmaps, PathsOnly };

// Renders obj over white paper, as a frame of the app does.
void renderOnPaper(const engine::DisplayObject& obj, ImageBuffer& img, const Affine& toDevice,
                   Backend backend = Backend::Bitmaps) {
    const std::unique_ptr<engine::Renderer> renderer = engine::makeRenderer(img);
    renderer->clear({0, 0, double(img.width()), double(img.height())}, kPaper);
    if (backend == Backend::PathsOnly) {
        PathsOnly paths(img);
        engine::renderObject(obj, paths, toDevice);
    } else {
        engine::renderObject(obj, *renderer, toDevice);
    }
}

// The same commands drawn as an engine shape, every path afresh.
ImageBuffer referenceImage(const std::vector<Command>& commands, const Affine& toDevice) {
    engine::Shape shape;
    for (const Command& c : commands)
        apply(shape, c);
    ImageBuffer img(kWidth, kHeight);
    renderOnPaper(shape, img, toDevice);
    return img;
}

// Whether `shown` has every pixel that `reference` shows as paper or as a
// pen colour within `solid` levels, and the pixels of the anti-aliased
// fringe within `fringe` levels. Drawn afresh, the two must agree to the
// level; drawn in batches, the fringes of two batches of one stroke overlap
// where they meet and come out darker, and a round cap there stands in for
// the round join with a slightly different outline. A missing or extra
// segment differs by far more.
testing::AssertionResult sameStrokes(const ImageBuffer& shown, const ImageBuffer& reference,
                                     const std::vector<Command>& commands, int solidLevels,
                                     int fringe) {
    std::vector<engine::Color> solid = {kPaper};
    for (const Command& c : commands)
        if (c.kind == Command::Style)
            solid.push_back(engine::Color::fromRgb24(c.color));
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
            const engine::Color p = shown.pixel(x, y), q = reference.pixel(x, y);
            const int worst =
                std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            const bool edge = std::find(solid.begin(), solid.end(), q) == solid.end();
            if (worst > (edge ? fringe : solidLevels))
                return testing::AssertionFailure()
                       << "pixel " << x << "," << y << " differs by " << worst;
        }
    return testing::AssertionSuccess();
}

TEST(StrokeLayer, RecordsRunsOfSegmentsInTheirStyle) {
    StrokeList list;
    EXPECT_FALSE(list.lineTo({5, 5})) << "nothing is drawn before a line style";
    list.lineStyle(7, 0x00CF31);
    list.moveTo({10, 10});
    EXPECT_EQ(list.segmentCount(), 0u) << "a press alone draws nothing";
    list.lineTo({20, 10});
    list.lineTo({20, 30});
    list.moveTo({40, 40});
    list.lineTo({50, 40});
    list.lineStyle(24, 0xFFFFFF);
    list.lineTo({50, 60}); // from the pen, in the new style
    EXPECT_EQ(list.segmentCount(), 4u);
    ASSERT_EQ(list.runs().size(), 3u);
    EXPECT_EQ(list.runs()[2].style, 1u);
    EXPECT_EQ(list.points()[list.runs()[2].first].toPoint(), (Point{50, 40}));
    EXPECT_EQ(list.bounds(), engine::Rect::fromEdges(6.5, 6.5, 62, 72));
}

TEST(StrokeLayer, CachedRenderingMatchesDrawingThePathsAfresh) {
    const std::vector<Command> commands = scribble();
    const ImageBuffer reference = referenceImage(commands, kDevice);
    StrokeLayer layer;
    ImageBuffer shown(kWidth, kHeight);
    // Rendered after every few commands, as frames arrive during drawing.
    for (std::size_t i = 0; i < commands.size(); ++i) {
        apply(layer, commands[i]);
        if (i % 3 == 0)
            renderOnPaper(layer, shown, kDevice);
    }
    renderOnPaper(layer, shown, kDevice);
    EXPECT_EQ(layer.cache().rebuildCount(), 1);
    EXPECT_TRUE(sameStrokes(shown, reference, commands, 40, 96));

    ImageBuffer direct(kWidth, kHeight);
    renderOnPaper(layer, direct, kDevice, Backend::PathsOnly);
    EXPECT_TRUE(sameStrokes(direct, reference, commands, 1, 96));
}

TEST(StrokeLayer, ANewDeviceTransformReplaysTheStrokes) {
    const std::vector<Command> commands = scribble();
    StrokeLayer layer;
    for (const Command& c : commands)
        apply(layer, c);
    ImageBuffer small(kWidth, kHeight), large(kWidth, kHeight);
    renderOnPaper(layer, small, {});
    renderOnPaper(layer, large, kDevice);
    EXPECT_EQ(layer.cache().rebuildCount(), 2);
    EXPECT_TRUE(sameStrokes(large, referenceImage(commands, kDevice), commands, 1, 96));
}

// Records how many segments each stroked path holds.
class PathSizes final : public engine::Renderer {
  public:
    void setTransform(const Affine&) override {}
    void fillPath(const engine::Path&, const engine::Paint&, engine::FillRule) override {}
    void strokePath(const engine::Path& p, const engine::Paint&,
                    const engine::StrokeStyle&) override {
        sizes.push_back(
            std::size_t(std::count(p.verbs().begin(), p.verbs().end(), engine::PathVerb::LineTo)));
    }
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}
    void clear(const engine::Rect&, engine::Color) override {}
    std::vector<std::size_t> sizes;
};

TEST(StrokeLayer, ReplaysALongDrawingInPathsOfBoundedSize) {
    constexpr std::size_t kWhole = drawing::kWholePathSegments;
    constexpr std::size_t kPiece = drawing::kPieceSegments;
    constexpr std::size_t kLong = kWhole + 10;
    static_assert(kLong % kPiece != 0);
    // A long stroke (a spiral, so where it is cut it runs on smoothly); two
    // runs of one style (a move between them); a run of exactly kWhole
    // segments and one more run of its style.
    std::vector<Command> commands = {{Command::Style, {}, 3, 0xFF6900}, {Command::Move, {44, 40}}};
    for (std::size_t i = 1; i <= kLong; ++i) {
        const double r = 4 + 26.0 * double(i) / kLong, angle = 0.09 * double(i);
        commands.push_back({Command::Line, {40 + r * std::cos(angle), 40 + r * std::sin(angle)}});
    }
    commands.push_back({Command::Style, {}, 3, 0x0000CE});
    commands.push_back({Command::Move, {10, 76}});
    commands.push_back({Command::Line, {60, 78}});
    commands.push_back({Command::Move, {10, 80}});
    commands.push_back({Command::Line, {60, 81}});
    commands.push_back({Command::Style, {}, 2, 0x000000});
    commands.push_back({Command::Move, {5, 85}});
    for (std::size_t i = 1; i <= kWhole; ++i)
        commands.push_back({Command::Line, {5.0 + 70.0 * double(i) / kWhole, i % 2 ? 90.0 : 85.0}});
    commands.push_back({Command::Move, {5, 93}});
    commands.push_back({Command::Line, {40, 93}});

    StrokeList list;
    for (const Command& c : commands)
        apply(list, c);
    PathSizes sizes;
    drawing::strokeRuns(list, 0, sizes, {});
    // The long stroke is cut into pieces and a rest; a style's runs share a
    // path while it has room.
    std::vector<std::size_t> expected(kLong / kPiece, kPiece);
    expected.insert(expected.end(), {kLong % kPiece, 2, kWhole, 1});
    EXPECT_EQ(sizes.sizes, expected);

    // Replayed at a new device size, the cut strokes still show as one
    // stroke: solid pixels exact, the fringe at the cuts a little darker.
    StrokeLayer layer;
    for (const Command& c : commands)
        apply(layer, c);
    ImageBuffer small(kWidth, kHeight), large(kWidth, kHeight);
    renderOnPaper(layer, small, {});
    renderOnPaper(layer, large, kDevice);
    EXPECT_EQ(layer.cache().rebuildCount(), 2);
    EXPECT_TRUE(sameStrokes(large, referenceImage(commands, kDevice), commands, 1, 96));
}

TEST(StrokeLayer, StrokesLeavingTheExpectedAreaStillShow) {
    StrokeLayer layer;
    layer.setExpectedArea({0, 0, 20, 20});
    std::vector<Command> commands = {
        {Command::Style, {}, 6, 0x9900CC}, {Command::Move, {10, 10}}, {Command::Line, {15, 12}}};
    for (const Command& c : commands)
        apply(layer, c);
    ImageBuffer img(kWidth, kHeight);
    renderOnPaper(layer, img, kDevice);
    commands.push_back({Command::Line, {70, 55}});
    apply(layer, commands.back());
    renderOnPaper(layer, img, kDevice);
    const Point end = kDevice.apply({70, 55});
    EXPECT_EQ(img.pixel(int(end.x), int(end.y)), engine::Color::fromRgb24(0x9900CC));
    EXPECT_TRUE(sameStrokes(img, referenceImage(commands, kDevice), commands, 40, 96));
}

TEST(StrokeLayer, IsTransparentToThePointer) {
    engine::Container root;
    auto below = std::make_unique<engine::Container>();
    auto fill = std::make_unique<engine::Shape>();
    fill->fillRect({0, 0, 100, 100}, 0xFF0000);
    below->addChild(std::move(fill));
    engine::DisplayObject& canvas = root.addChild(std::move(below));
    auto layer = std::make_unique<StrokeLayer>();
    layer->lineStyle(30, 0);
    layer->moveTo({10, 50});
    layer->lineTo({90, 50});
    root.addChild(std::move(layer));
    EXPECT_EQ(engine::hitTest(root, {50, 50}), &canvas);
}

// Collects the damage a tree reports.
struct DamageLog final : engine::DamageListener {
    void damaged(const engine::Rect& r) override { area = area.united(r); }
    engine::Rect area;
};

TEST(StrokeLayer, ReportsEachSegmentWithItsCapsAsDamage) {
    engine::Container root;
    DamageLog log;
    root.setDamageListener(&log);
    auto owned = std::make_unique<StrokeLayer>();
    StrokeLayer& layer = *owned;
    root.addChild(std::move(owned));
    layer.lineStyle(10, 0);
    layer.moveTo({100, 100});
    EXPECT_TRUE(log.area.empty());
    layer.lineTo({140, 120});
    EXPECT_EQ(log.area, engine::Rect::fromEdges(94, 94, 146, 126));
}

} // namespace
