// Entering frames of a clip built from a tiny artwork: objects replaced,
// names indexed, code-added objects kept on top, hooks seeing the new frame.

#include "engine/timeline/TimelineClip.h"

#include "engine/display/Shape.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using engine::TimelineClip;

// The name is on the group, and the triangle inside it has none, so a lookup by name finds the
// container and not the shape.
engine::ArtNode box(std::string name) {
    engine::Path path;
    path.moveTo({0, 0});
    path.lineTo({10, 0});
    path.lineTo({10, 10});
    path.close();
    engine::ShapeItem item;
    item.path = path;
    item.fill = engine::Color{0, 0, 255, 255};
    engine::ArtNode shape;
    shape.kind = engine::ArtNode::Kind::Shape;
    // Nodes are copied into groups and documents below; the copies share this one list.
    shape.items = std::make_shared<const std::vector<engine::ShapeItem>>(
        std::vector<engine::ShapeItem>{item});
    engine::ArtNode group;
    group.name = std::move(name);
    group.children.push_back(shape);
    return group;
}

engine::Layer layer(std::string name, int from, int to, std::string doc) {
    engine::Layer l;
    l.name = std::move(name);
    l.firstFrame = from;
    l.lastFrame = to;
    l.items.push_back({std::move(doc), 0, 0, 1});
    // A single key, so the layer stays at the origin on every frame it shows.
    l.keys.push_back({from, 0, 0});
    return l;
}

// Frame 1: "a_btn" (a named layer whose document holds "inner_mc") and an
// unnamed layer holding "b_mc" twice. Frame 2: a fresh "a_btn" only.
engine::Artwork tinyArtwork() {
    engine::Artwork art;
    engine::ArtDocument inner{"inner.svg", {0, 0, 10, 10}, {}};
    inner.root.children.push_back(box("inner_mc"));
    engine::ArtDocument twice{"twice.svg", {0, 0, 10, 10}, {}};
    twice.root.children.push_back(box("b_mc"));
    twice.root.children.push_back(box("b_mc"));
    art.documents = {inner, twice};
    engine::ClipDef clip;
    clip.frameCount = 2;
    // One sequence covers both frames, because a tick does not run past the end of a sequence.
    clip.sequences = {{"all", 1, 2}};
    clip.layers = {layer("a_btn", 1, 2, "inner.svg"), layer("", 1, 1, "twice.svg")};
    art.clips.push_back(clip);
    return art;
}

struct DamageLog : engine::DamageListener {
    std::vector<engine::Rect> rects;
    void damaged(const engine::Rect& r) override { rects.push_back(r); }
};

class TimelineClipTest : public testing::Test {
  protected:
    // Must be declared before clip, which is built from it and keeps referring to its clip
    // definition.
    engine::Artwork art = tinyArtwork();
    TimelineClip clip{art, art.clips[0]};
};

TEST_F(TimelineClipTest, NamesStopAtNamedObjectsAndTheFirstInDrawingOrderWins) {
    clip.timeline().start();
    ASSERT_NE(clip.named("a_btn"), nullptr);
    EXPECT_EQ(clip.named("inner_mc"), nullptr);
    engine::DisplayObject* b = clip.named("b_mc");
    ASSERT_NE(b, nullptr);
    // "a_btn" and "b_mc": the unnamed layer is searched through, "inner_mc" is hidden behind its
    // named parent, and the second "b_mc" adds no entry.
    EXPECT_EQ(clip.names().size(), 2u);
    // The first of the two sits first among its parent's children.
    EXPECT_EQ(&b->parent()->childAt(0), b);
}

TEST_F(TimelineClipTest, EnteringAFrameReplacesItsObjectsBelowThoseAddedByCode) {
    DamageLog damage;
    clip.setDamageListener(&damage);
    clip.timeline().start();
    engine::DisplayObject* oldButton = clip.named("a_btn");
    // The tint and the handler mark the old button. The new one has the same name, so their
    // absence is what shows it was built afresh.
    oldButton->setColorTransform(engine::ColorTransform::fill(0xFF0000));
    oldButton->on(engine::PointerEventType::Click, [](const engine::PointerEvent&) {});
    // Tells whether the button still exists without keeping it alive or touching it.
    const std::weak_ptr<const void> oldAlive = oldButton->lifetime();
    engine::DisplayObject& added = clip.addOnTop(std::make_unique<engine::Shape>());

    // Drops what start() and the added shape reported, so that the damage checked below comes from
    // the move alone.
    damage.rects.clear();
    clip.timeline().tick();
    ASSERT_EQ(clip.timeline().currentFrame(), 2);
    engine::DisplayObject* newButton = clip.named("a_btn");
    ASSERT_NE(newButton, nullptr);
    EXPECT_TRUE(newButton->colorTransform().isIdentity());
    EXPECT_FALSE(newButton->hasHandlers(engine::PointerEventType::Click));
    EXPECT_EQ(clip.named("b_mc"), nullptr);
    // The frame's count leaves out the shape added by code, which numChildren includes: 1 against
    // 2.
    ASSERT_EQ(clip.frameObjectCount(), 1u);
    ASSERT_EQ(clip.numChildren(), 2u);
    EXPECT_EQ(&clip.childAt(0), newButton);
    EXPECT_EQ(&clip.childAt(1), &added);
    engine::Rect damaged;
    for (const engine::Rect& r : damage.rects)
        damaged = damaged.united(r);
    // The boxes are 10 by 10, but entering a frame of this clip repaints the whole stage.
    EXPECT_EQ(damaged, (engine::Rect{0, 0, art.stageWidth, art.stageHeight}));

    // The old frame's objects outlive the move that left them, so a handler
    // making a move is never destroyed while it runs.
    EXPECT_FALSE(oldAlive.expired());
    // Destroys the old frame's objects, so oldButton dangles from here on. It must not be called
    // from a handler of one of those objects.
    clip.collectRetired();
    EXPECT_TRUE(oldAlive.expired());
}

TEST_F(TimelineClipTest, HookSeesTheNewFramesObjectsByName) {
    // Both start at the opposite of what is expected, so a hook that never ran would fail the
    // test.
    bool sawButton = false, sawOldArea = true;
    // Hooks are numbered from 0 and frames from 1, so this is the hook of frame 2, which the tick
    // enters.
    clip.timeline().setEntryHook(1, [&] {
        sawButton = clip.named("a_btn") != nullptr;
        sawOldArea = clip.named("b_mc") != nullptr;
    });
    clip.timeline().start();
    clip.timeline().tick();
    EXPECT_TRUE(sawButton);
    EXPECT_FALSE(sawOldArea);
}

} // namespace
