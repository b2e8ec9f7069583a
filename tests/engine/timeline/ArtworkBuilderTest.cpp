/*
 * Builds small artworks by hand and checks the display objects made from them. buildNode turns one
 * art node into a container or a shape, and a group's name decides how it takes the pointer.
 * placementAt finds a layer's position at a frame from its keys, and placementTransform turns such
 * a key into an affine. buildFrame brings these together for a clip, giving one object per layer
 * that shows at the frame, with a playing clip instance where the layer names a clip.
 */
#include "engine/timeline/ArtworkBuilder.h"

#include "engine/display/Shape.h"
#include "engine/timeline/TimelineClip.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// The path is a triangle, three corners closed back to the first. The tests here compare item
// lists and count objects, so its outline doesn't matter to them.
std::shared_ptr<const std::vector<ShapeItem>> square() {
    ShapeItem item;
    item.path.moveTo({0, 0});
    item.path.lineTo({10, 0});
    item.path.lineTo({10, 10});
    item.path.close();
    item.fill = Color{255, 0, 0, 255};
    return std::make_shared<const std::vector<ShapeItem>>(std::vector{item});
}

// Every call makes an item list of its own, so two nodes from here never share one.
ArtNode shapeNode(std::string name = {}) {
    return ArtNode{ArtNode::Kind::Shape, std::move(name), Affine{}, 1, {}, square()};
}

ArtNode group(std::string name, std::vector<ArtNode> kids, Affine t = {}) {
    return ArtNode{ArtNode::Kind::Group, std::move(name), t, 1, std::move(kids), nullptr};
}

TEST(ArtworkBuilder, GroupsBecomeClipsButtonsOrPlainContainers) {
    struct Case {
        const char* name;
        ObjectKind kind;
        bool receives;
        bool pointerChildren;
    };
    // The name alone decides the outcome, as the groups are otherwise alike. A button takes the
    // pointer itself and keeps it from its children; an unnamed group does the reverse, so that
    // named objects inside it can still be reached.
    const Case cases[] = {
        {"cat3_mc", ObjectKind::Clip, true, true},
        {"color_btn", ObjectKind::Button, true, false},
        {"", ObjectKind::Clip, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArtNode node = group(c.name, {shapeNode()}, Affine::translation(3, 4));
        node.opacity = 0.5;
        const auto obj = buildNode(node);
        const auto* box = dynamic_cast<const Container*>(obj.get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->kind(), c.kind);
        EXPECT_EQ(box->name(), c.name);
        EXPECT_EQ(box->receivesPointer(), c.receives);
        EXPECT_EQ(box->pointerChildren(), c.pointerChildren);
        EXPECT_EQ(box->transform(), Affine::translation(3, 4));
        EXPECT_EQ(box->opacity(), 0.5);
        ASSERT_EQ(box->numChildren(), 1u);
    }
}

TEST(ArtworkBuilder, ShapesShareTheArtworksItems) {
    const ArtNode node = shapeNode("c1");
    const auto obj = buildNode(node);
    const auto* shape = dynamic_cast<const Shape*>(obj.get());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->name(), "c1");
    // Addresses are compared, not contents: a copied list would hold equal items and still fail
    // here.
    EXPECT_EQ(&shape->artItems(), node.items.get());
}

TEST(ArtworkBuilder, PlacementInterpolatesBetweenKeys) {
    Layer layer;
    layer.firstFrame = 1;
    layer.lastFrame = 30;
    layer.keys = {Keyframe{10, 0, 100, 1, 1, 0, 0, Ease::Linear},
                  Keyframe{20, 100, 200, 3, 2, 90, 1, Ease::In},
                  Keyframe{30, 200, 200, 1, 1, 0, 1, Ease::Linear}};
    struct Case {
        int frame;
        double x, y, scaleX, rotation, opacity;
    };
    // The ease that counts is that of the key a stretch starts from. Frame 25 is halfway from key
    // 20, which eases in, so the share is 0.5 squared, 0.25: x is 100 + 0.25 * 100 = 125 and
    // rotation 90 - 0.25 * 90 = 67.5. Frame 40 lies past the layer's last frame, and placementAt
    // still answers with the last key.
    const Case cases[] = {
        {1, 0, 100, 1, 0, 0},         // before the first key: the first key holds
        {10, 0, 100, 1, 0, 0},        // at a key
        {15, 50, 150, 2, 45, 0.5},    // halfway, linear
        {20, 100, 200, 3, 90, 1},     // at the next key
        {25, 125, 200, 2.5, 67.5, 1}, // easing "in": a quarter of the way at half time
        {30, 200, 200, 1, 0, 1},      {40, 200, 200, 1, 0, 1}, // after the last key: the last holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const Keyframe k = placementAt(layer, c.frame);
        EXPECT_DOUBLE_EQ(k.x, c.x);
        EXPECT_DOUBLE_EQ(k.y, c.y);
        EXPECT_DOUBLE_EQ(k.scaleX, c.scaleX);
        EXPECT_DOUBLE_EQ(k.rotation, c.rotation);
        EXPECT_DOUBLE_EQ(k.opacity, c.opacity);
    }
    // Out and in-out easing at a quarter of the way.
    layer.keys = {Keyframe{0, 0, 0, 1, 1, 0, 1, Ease::Out}, Keyframe{4, 16, 0, 1, 1, 0, 1}};
    // The keys run from x 0 at frame 0 to x 16 at frame 4, so frame 1 is a quarter of the way and
    // 7/16 of the distance is 7.
    EXPECT_DOUBLE_EQ(placementAt(layer, 1).x, 7); // 1 - (3/4)^2
    layer.keys[0].ease = Ease::InOut;
    EXPECT_DOUBLE_EQ(placementAt(layer, 1).x, 2); // 2 * (1/4)^2
    // The second half mirrors the first: 1 - 2 * (1/4)^2 = 7/8 of 16.
    EXPECT_DOUBLE_EQ(placementAt(layer, 3).x, 14);
}

TEST(ArtworkBuilder, PlacementScalesAndRotatesAboutTheOriginThenMoves) {
    // The unequal scales make the order visible: turning before scaling would take (1, 1) to (-1,
    // 1), then (-2, 3), and end at (98, 53) instead of (97, 52).
    const Affine t = placementTransform(Keyframe{1, 100, 50, 2, 3, 90, 1, Ease::Linear});
    const Point p = t.apply({1, 1});
    // Scaled to (2, 3), turned a quarter clockwise on screen to (-3, 2).
    EXPECT_NEAR(p.x, 97, 1e-12);
    EXPECT_NEAR(p.y, 52, 1e-12);
}

TEST(ArtworkBuilder, FrameHoldsOneContainerPerShowingLayer) {
    Artwork art;
    art.documents.push_back(
        ArtDocument{"a.svg", Rect{0, 0, 640, 480}, group("", {group("cat3_mc", {shapeNode()})})});
    ClipDef clip;
    clip.frameCount = 5;
    clip.layers = {
        Layer{"", 1, 5, {{"a.svg", 0, 0, 1}}, {Keyframe{.frame = 1}}, ""},
        Layer{"cat_btn",
              2,
              3,
              {{"a.svg", 10, 20, 0.5}, {"a.svg", 0, 0, 1}},
              {Keyframe{2, 60, 80, 1, 1, 0, 0.5, Ease::Linear}},
              ""},
    };
    // The second layer spans frames 2 to 3, so frame 1 falls just before it and frame 4 just
    // after; the first layer shows on both.
    EXPECT_EQ(buildFrame(art, clip, 1).size(), 1u);
    EXPECT_EQ(buildFrame(art, clip, 4).size(), 1u);
    const auto objs = buildFrame(art, clip, 2);
    ASSERT_EQ(objs.size(), 2u);

    // Objects come in layer order. Casting to a reference throws on a wrong type, so no null check
    // is needed.
    const auto& plain = dynamic_cast<const Container&>(*objs[0]);
    EXPECT_TRUE(plain.name().empty());
    EXPECT_FALSE(plain.receivesPointer());

    const auto& button = dynamic_cast<const Container&>(*objs[1]);
    EXPECT_EQ(button.name(), "cat_btn");
    EXPECT_EQ(button.kind(), ObjectKind::Button);
    EXPECT_FALSE(button.pointerChildren());
    EXPECT_EQ(button.transform(), Affine::translation(60, 80)); // not moved to its artwork
    EXPECT_EQ(button.opacity(), 0.5);
    // One child per item, though both items name the same document.
    ASSERT_EQ(button.numChildren(), 2u);
    const auto& holder = dynamic_cast<const Container&>(button.childAt(0));
    // The item's own offset and scale sit on its holder, apart from the layer's placement on the
    // button.
    EXPECT_EQ(holder.transform(), (Affine{0.5, 0, 0, 0.5, 10, 20}));
    EXPECT_FALSE(holder.receivesPointer());
    EXPECT_NE(button.findDescendant("cat3_mc"), nullptr);
}

} // namespace

namespace {

// A clip layer builds an instance of its clip, on its frame 1 and playing;
// one naming no clip of the artwork (only hand-made data can) stays empty.
TEST(ArtworkBuilder, ClipLayersBuildPlayingInstances) {
    Artwork art;
    art.documents.push_back(ArtDocument{"a.svg", Rect{0, 0, 640, 480}, group("", {shapeNode()})});
    ClipDef root{"root", 1, {}, {}, {}};
    Layer placed;
    placed.name = "reset_mc";
    placed.clip = "wave";
    placed.keys = {Keyframe{1, 60, 80, 1, 1, 0, 1, Ease::Linear}};
    // Differs from placed in its name and clip alone, so the clip name must be what leaves it
    // empty.
    Layer missing = placed;
    missing.name = "gone_mc";
    missing.clip = "nope";
    root.layers = {placed, missing};
    Layer box;
    box.lastFrame = 2;
    box.items = {{"a.svg", 0, 0, 1}};
    // The order matters below: index 0 is the clip being built and index 1 the one its layer
    // names. The box layer has no keys, yet its object is still expected on frame 1.
    art.clips = {root, ClipDef{"wave", 2, {box}, {}, {}}};

    const auto objs = buildFrame(art, art.clips[0], 1);
    ASSERT_EQ(objs.size(), 2u);
    const auto* clip = dynamic_cast<const TimelineClip*>(objs[0].get());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "reset_mc");
    // The instance refers to the artwork's own definition, so art.clips must not be resized or
    // destroyed while the instance lives.
    EXPECT_EQ(&clip->clip(), &art.clips[1]);
    // Nothing here calls start(); building the frame has already done so.
    EXPECT_EQ(clip->timeline().currentFrame(), 1);
    EXPECT_TRUE(clip->timeline().playing());
    EXPECT_EQ(clip->frameObjectCount(), 1u);
    EXPECT_EQ(clip->transform().tx, 60);
    const auto& empty = dynamic_cast<const Container&>(*objs[1]);
    // The layer still yields a named container, so the objects after it would keep their places in
    // the list.
    EXPECT_EQ(empty.name(), "gone_mc");
    EXPECT_EQ(empty.numChildren(), 0u);
}

} // namespace
