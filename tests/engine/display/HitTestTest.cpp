// Finding the target of a pointer event: which geometry counts, and which
// ancestor of the hit shape becomes the target.
#include "engine/display/HitTest.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace testing_fixtures;

// root
//   board      (receives)       0..100 square, opacity 0
//   areaGroup  (does not receive, unnamed artwork group)
//     area     (receives)       circle at (50,50) r 20
//       nested (receives)       small rect 45..55
//   button     (pointerChildren off) rect 150..170
//     part     (receives)       its artwork
//   ghost      shape, does not receive, covers everything
//   ring       (receives)       evenodd ring at 200..260, hole 220..240
//   hidden     (receives, invisible) 300..320
class HitTestTest : public testing::Test {
  protected:
    void SetUp() override {
        board = &add<Container>(root, "board");
        board->addChild(filledRect({0, 0, 100, 100}, Color{255, 0, 0, 255}));
        board->setOpacity(0);

        auto& group = add<Container>(root, "");
        group.setReceivesPointer(false);
        area = &add<Container>(group, "area");
        area->addChild(filledCircle({50, 50}, 20, Color{}));
        nested = &add<Container>(*area, "nested");
        nested->addChild(filledRect({45, 45, 10, 10}, Color{}));

        button = &add<Container>(root, "button");
        button->setPointerChildren(false);
        part = &add<Container>(*button, "part");
        part->addChild(filledRect({150, 0, 20, 20}, Color{}));

        auto& ghost = root.addChild(filledRect({0, 0, 400, 400}, Color{}));
        ghost.setReceivesPointer(false);

        ring = &add<Container>(root, "ring");
        ShapeItem item;
        item.path = rectPath({200, 0, 60, 60});
        const Path hole = rectPath({220, 20, 20, 20});
        appendTo(item.path, hole);
        item.fill = Color{};
        item.fillRule = FillRule::EvenOdd;
        ring->addChild(shapeOf({item}));

        hidden = &add<Container>(root, "hidden");
        hidden->addChild(filledRect({300, 0, 20, 20}, Color{}));
        hidden->setVisible(false);
    }

    template <class T> T& add(Container& parent, const char* name) {
        auto& obj = static_cast<T&>(parent.addChild(std::make_unique<T>()));
        obj.setName(name);
        return obj;
    }

    static void appendTo(Path& p, const Path& more) {
        std::size_t k = 0;
        for (PathVerb v : more.verbs()) {
            if (v == PathVerb::MoveTo)
                p.moveTo(more.points()[k++]);
            else if (v == PathVerb::LineTo)
                p.lineTo(more.points()[k++]);
            else
                p.close();
        }
    }

    Container root;
    Container *board, *area, *nested, *button, *part, *ring, *hidden;
};

TEST_F(HitTestTest, FindsTheInnermostReceiverOfTheTopmostGeometry) {
    struct Case {
        Point at;
        const char* expected; // name; "root" for the root, nullptr for none
    };
    const Case cases[] = {
        {{5, 5}, "board"},     // opacity 0 still receives; the ghost is transparent
        {{50, 35}, "area"},    // the receiver above a non-receiving group
        {{50, 50}, "nested"},  // a nested receiver is the target
        {{69, 50}, "area"},    // just inside the circle's edge
        {{66, 66}, "board"},   // outside the circle, inside its bounds
        {{160, 10}, "button"}, // the button takes the hit of its subtree
        {{210, 10}, "ring"},   // the ring
        {{230, 30}, nullptr},  // its even-odd hole; nothing below
        {{310, 10}, nullptr},  // invisible
        {{500, 500}, nullptr}, // nothing at all
    };
    for (const Case& c : cases) {
        const DisplayObject* hit = hitTest(root, c.at);
        if (!c.expected) {
            EXPECT_EQ(hit, nullptr) << c.at.x << "," << c.at.y << " hit " << hit->name();
        } else {
            ASSERT_NE(hit, nullptr) << c.at.x << "," << c.at.y;
            EXPECT_EQ(hit->name(), c.expected) << c.at.x << "," << c.at.y;
        }
    }
}

TEST_F(HitTestTest, FollowsTransformsAndSkipsSquashedObjects) {
    root.setTransform(Affine::translation(1000, 0));
    EXPECT_EQ(hitTest(root, {1005, 5}), board);
    EXPECT_EQ(hitTest(root, {5, 5}), nullptr);
    root.setTransform({});
    area->setTransform(Affine::scaling(0, 1));
    EXPECT_EQ(hitTest(root, {50, 50}), board);
}

TEST_F(HitTestTest, AShapeWithoutAReceivingAncestorHasNoTarget) {
    root.setReceivesPointer(false);
    board->setReceivesPointer(false);
    EXPECT_EQ(hitTest(root, {5, 5}), nullptr);
    root.setReceivesPointer(true);
    EXPECT_EQ(hitTest(root, {5, 5}), &root);
}

TEST_F(HitTestTest, ANonReceivingButtonPassesItsHitUp) {
    button->setReceivesPointer(false);
    EXPECT_EQ(hitTest(root, {160, 10}), &root); // not its receiving child
}

TEST(HitTestStroke, StrokedShapesHitOnlyOnTheStroke) {
    Container root;
    ShapeItem line;
    line.path.moveTo({10, 10});
    line.path.lineTo({50, 10});
    line.path.lineTo({50, 50});
    line.stroke = Color{};
    line.strokeStyle.width = 6;
    root.addChild(shapeOf({line}));
    EXPECT_EQ(hitTest(root, {30, 12.9}), &root);
    EXPECT_EQ(hitTest(root, {30, 13.1}), nullptr);
    EXPECT_EQ(hitTest(root, {30, 30}), nullptr); // inside the open corner: no fill
    EXPECT_EQ(hitTest(root, {52, 8}), &root);    // the join
    EXPECT_EQ(hitTest(root, {50, 52.9}), &root); // the end, as a round cap
}

} // namespace
} // namespace engine
