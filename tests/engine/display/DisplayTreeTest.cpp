// The display tree: ownership and lookup, bounds and coordinates, damage
// reports, and a shape's run-time drawing commands.
#include "Fixtures.h"
#include "engine/display/Render.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

using namespace testing_fixtures;

struct DamageLog final : DamageListener {
    std::vector<Rect> rects;
    void damaged(const Rect& r) override { rects.push_back(r); }
};

TEST(Container, OwnsOrdersAndReleasesChildren) {
    Container root;
    auto& a = root.addChild(filledRect({0, 0, 1, 1}, Color{}));
    auto& c = root.addChild(filledRect({0, 0, 1, 1}, Color{}));
    auto& b = root.addChildAt(filledRect({0, 0, 1, 1}, Color{}), 1);
    root.addChildAt(std::make_unique<Container>(), 99).setName("last"); // clamped to the end
    ASSERT_EQ(root.numChildren(), 4u);
    EXPECT_EQ(&root.childAt(0), &a);
    EXPECT_EQ(&root.childAt(1), &b);
    EXPECT_EQ(&root.childAt(2), &c);
    EXPECT_EQ(b.parent(), &root);

    std::unique_ptr<DisplayObject> taken = root.removeChild(b);
    ASSERT_EQ(taken.get(), &b);
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_EQ(root.removeChild(b), nullptr); // no longer a child

    const auto alive = c.lifetime();
    root.removeChildren(1, 100);
    EXPECT_EQ(root.numChildren(), 1u);
    EXPECT_TRUE(alive.expired());
}

TEST(Container, FindsDescendantsDepthFirstInDrawingOrder) {
    Container root;
    auto& first = static_cast<Container&>(root.addChild(std::make_unique<Container>()));
    auto& deep = first.addChild(std::make_unique<Container>());
    deep.setName("x");
    root.addChild(std::make_unique<Container>()).setName("x");
    EXPECT_EQ(root.findDescendant("x"), &deep);
    EXPECT_EQ(root.findDescendant("y"), nullptr);
}

TEST(Container, BoundsUniteVisibleChildrenInTheParentsCoordinates) {
    Container root;
    auto& child = static_cast<Container&>(root.addChild(std::make_unique<Container>()));
    child.addChild(filledRect({0, 0, 10, 5}, Color{}));
    child.setTransform(Affine::translation(5, 5) * Affine::scaling(2, 2));
    root.addChild(filledRect({-3, -3, 1, 1}, Color{})).setVisible(false);
    EXPECT_EQ(root.localBounds(), (Rect{5, 5, 20, 10}));
    EXPECT_EQ(child.width(), 20);
    EXPECT_EQ(child.height(), 10);
}

TEST(DisplayObject, ConvertsBetweenStageAndLocalCoordinates) {
    Container root;
    root.setTransform(Affine::translation(100, 0));
    auto& mid = static_cast<Container&>(root.addChild(std::make_unique<Container>()));
    mid.setTransform(Affine::scaling(2, 2));
    auto& leaf = mid.addChild(std::make_unique<Shape>());
    leaf.setTransform(Affine::translation(3, 4));
    EXPECT_EQ(leaf.localToStage().apply({1, 1}), (Point{108, 10}));
    EXPECT_EQ(leaf.stageToLocal({108, 10}), (Point{1, 1}));
}

TEST(DisplayObject, RunsItsHandlersInBindingOrderForTheEventType) {
    Shape s;
    std::vector<int> order;
    s.on(
        PointerEventType::Click,
        [&](const PointerEvent& e) {
            order.push_back(1);
            EXPECT_EQ(e.currentTarget, &s);
            // Bound during the dispatch: waits for the next event.
            s.on(PointerEventType::Click, [&](const PointerEvent&) { order.push_back(3); });
        },
        "first");
    s.on(
        PointerEventType::Press, [&](const PointerEvent&) { order.push_back(0); }, "press");
    s.on(
        PointerEventType::Click, [&](const PointerEvent&) { order.push_back(2); }, "second");
    EXPECT_EQ(s.handlerNames(PointerEventType::Click),
              (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(s.hasHandlers(PointerEventType::Click));
    EXPECT_FALSE(s.hasHandlers(PointerEventType::Move));
    PointerEvent e;
    e.type = PointerEventType::Click;
    s.runHandlers(e);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(s.handlerNames(PointerEventType::Click),
              (std::vector<std::string>{"first", "second", ""}));
}

class DamageTest : public testing::Test {
  protected:
    void SetUp() override {
        root.setDamageListener(&damage);
        auto& g = root.addChild(std::make_unique<Container>());
        group = &static_cast<Container&>(g);
        group->setTransform(Affine::translation(10, 20));
        shape = &static_cast<Shape&>(group->addChild(filledRect({0, 0, 4, 6}, Color{})));
        shape->setTransform(Affine::scaling(2, 2));
        damage.rects.clear();
    }
    Container root;
    DamageLog damage;
    Container* group;
    Shape* shape;
};

TEST_F(DamageTest, LookChangesReportExactlyTheObjectsStageBounds) {
    const Rect stageBounds{10, 20, 8, 12};
    shape->setOpacity(0.5);
    shape->setColorTransform(ColorTransform::fill(0xFF0000)); // replaces the opacity too
    shape->setVisible(false);
    shape->setVisible(true);
    ASSERT_EQ(damage.rects.size(), 4u);
    for (const Rect& r : damage.rects)
        EXPECT_EQ(r, stageBounds);
    damage.rects.clear();
    shape->setColorTransform(ColorTransform::fill(0xFF0000)); // no change, no report
    shape->setName("renamed");
    EXPECT_TRUE(damage.rects.empty());
}

TEST_F(DamageTest, MovingReportsTheOldAndTheNewArea) {
    shape->setTransform(Affine::translation(100, 0));
    EXPECT_EQ(damage.rects, (std::vector<Rect>{{10, 20, 8, 12}, {110, 20, 4, 6}}));
}

TEST_F(DamageTest, AddingAndRemovingReportTheChildsArea) {
    group->addChild(filledRect({1, 1, 2, 2}, Color{}));
    EXPECT_EQ(damage.rects, (std::vector<Rect>{{11, 21, 2, 2}}));
    damage.rects.clear();
    group->removeChild(*shape);
    EXPECT_EQ(damage.rects, (std::vector<Rect>{{10, 20, 8, 12}}));
    damage.rects.clear();
    group->removeChildren(0, 1);
    EXPECT_EQ(damage.rects, (std::vector<Rect>{{11, 21, 2, 2}}));
}

TEST_F(DamageTest, NothingIsReportedOutsideAListenedTree) {
    std::unique_ptr<DisplayObject> loose = group->removeChild(*shape);
    damage.rects.clear();
    loose->setOpacity(0.2);
    EXPECT_TRUE(damage.rects.empty());
}

TEST_F(DamageTest, ALineToReportsOnlyItsSegment) {
    Shape& layer = static_cast<Shape&>(root.addChild(std::make_unique<Shape>()));
    layer.lineStyle(4, 0x00FF00);
    layer.moveTo({0, 0});
    for (int i = 1; i <= 50; ++i)
        layer.lineTo({i * 10.0, 0});
    damage.rects.clear();
    layer.lineTo({500, 30});
    // The segment's bounds, grown by half the width and one unit of fringe.
    EXPECT_EQ(damage.rects, (std::vector<Rect>{{497, -3, 6, 36}}));
    damage.rects.clear();
    layer.fillRect({1, 2, 3, 4}, 0);
    EXPECT_EQ(damage.rects, (std::vector<Rect>{{1, 2, 3, 4}}));
}

TEST(ShapeDrawing, LineToBeforeAnyLineStyleOnlyMovesThePen) {
    Shape s;
    s.lineTo({10, 10});
    EXPECT_TRUE(s.drawnItems().empty());
    EXPECT_TRUE(s.localBounds().empty());
    s.lineStyle(2, 0xFF0000);
    s.lineTo({20, 10}); // from the pen position left by the first lineTo
    ASSERT_EQ(s.drawnItems().size(), 1u);
    const ShapeItem& item = s.drawnItems()[0];
    EXPECT_EQ(item.path.points(), (std::vector<Point>{{10, 10}, {20, 10}}));
    EXPECT_EQ(item.stroke, Paint(Color{255, 0, 0, 255}));
    EXPECT_EQ(item.strokeStyle, (StrokeStyle{2, LineCap::Round, LineJoin::Round, 4}));
    EXPECT_TRUE(isNone(item.fill));
}

TEST(ShapeDrawing, BoundsFollowEveryCommandAndIgnoreAPressWithoutMovement) {
    Shape s;
    s.lineStyle(6, 0);
    s.moveTo({50, 50});
    EXPECT_TRUE(s.localBounds().empty()); // a press alone leaves no mark
    s.lineTo({60, 50});
    EXPECT_EQ(s.localBounds(), (Rect{47, 47, 16, 6}));
    s.fillRect({0, 0, 5, 5}, 0xFF);
    EXPECT_EQ(s.localBounds(), (Rect{0, 0, 63, 53}));
    s.lineStyle(10, 0);
    s.lineTo({60, 100});
    EXPECT_EQ(s.localBounds(), (Rect{0, 0, 65, 105}));
}

TEST(ShapeDrawing, DrawsInRecordingOrderWhenFillsComeBetweenSegments) {
    Shape s;
    s.lineStyle(4, 0x0000FF);
    s.moveTo({0, 5});
    s.lineTo({5, 5});
    s.fillRect({0, 0, 20, 10}, 0xFF0000);
    s.lineTo({20, 5}); // still the blue line style, now above the red fill
    const ImageBuffer img = renderAlone(s, 20, 10);
    EXPECT_EQ(img.pixel(2, 5), (Color{255, 0, 0, 255}));  // first segment under the fill
    EXPECT_EQ(img.pixel(12, 5), (Color{0, 0, 255, 255})); // second above it
    EXPECT_EQ(img.pixel(12, 1), (Color{255, 0, 0, 255}));
    ASSERT_EQ(s.drawnItems().size(), 3u);
    EXPECT_EQ(s.drawnItems()[2].path.points().front(), (Point{5, 5}));
}

TEST(ShapeDrawing, AHalfTransparentFilledRectBlends) {
    Shape s;
    s.fillRect({0, 0, 4, 4}, 0x000000, 0.5);
    EXPECT_NEAR(renderAlone(s, 4, 4).pixel(1, 1).r, 127, 1);
}

} // namespace
} // namespace engine
