// Clips placed by a frame's layers: built on their frame 1 and playing, one
// frame per tick of their parent's nested walk, rebuilt (and restarted) when
// their parent enters a frame, and repainting only their own area.

#include "engine/timeline/TimelineClip.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using engine::TimelineClip;

engine::Layer clipLayer(std::string name, std::string clip, int from, int to, double x) {
    engine::Layer l;
    l.name = std::move(name);
    l.clip = std::move(clip);
    l.firstFrame = from;
    l.lastFrame = to;
    l.keys.push_back({.frame = from, .x = x});
    return l;
}

// "root" (2 frames) places "wave_mc" on both and "still_mc" on frame 1;
// "wave" (3 frames) slides a box right by 10 per frame and places "dot_mc"
// on all of its frames; "dot" (2 frames) is a box.
engine::Artwork nestedArtwork() {
    engine::Path path;
    path.moveTo({0, 0});
    path.lineTo({10, 0});
    path.lineTo({10, 10});
    path.lineTo({0, 10});
    path.close();
    engine::ShapeItem item;
    item.path = path;
    item.fill = engine::Color{0, 0, 255, 255};
    engine::ArtNode shape;
    shape.kind = engine::ArtNode::Kind::Shape;
    shape.items = std::make_shared<const std::vector<engine::ShapeItem>>(
        std::vector<engine::ShapeItem>{item});
    engine::ArtDocument box{"box.svg", {0, 0, 10, 10}, {}};
    box.root.children.push_back(shape);

    engine::Layer boxLayer;
    boxLayer.firstFrame = 1;
    boxLayer.lastFrame = 3;
    boxLayer.items.push_back({"box.svg", 0, 0, 1});
    boxLayer.keys = {{.frame = 1, .x = 0}, {.frame = 3, .x = 20}};

    engine::ClipDef root{"root", 2, {}, {}, {{"all", 1, 2}}};
    root.layers = {clipLayer("wave_mc", "wave", 1, 2, 100),
                   clipLayer("still_mc", "dot", 1, 1, 300)};
    engine::ClipDef wave{"wave", 3, {boxLayer, clipLayer("dot_mc", "dot", 1, 3, 50)}, {}, {}};
    boxLayer.lastFrame = 2;
    boxLayer.keys = {{.frame = 1}};
    engine::ClipDef dot{"dot", 2, {boxLayer}, {}, {}};

    engine::Artwork art;
    art.documents = {box};
    art.clips = {root, wave, dot};
    return art;
}

struct DamageLog : engine::DamageListener {
    std::vector<engine::Rect> rects;
    void damaged(const engine::Rect& r) override { rects.push_back(r); }
};

class NestedClips : public testing::Test {
  protected:
    NestedClips() {
        root.setDamageListener(&damage);
        root.timeline().start();
    }

    TimelineClip& nested(TimelineClip& parent, std::string_view name) {
        auto* c = dynamic_cast<TimelineClip*>(parent.named(name));
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }

    engine::Artwork art = nestedArtwork();
    TimelineClip root{art, art.clips[0]};
    DamageLog damage;
};

TEST_F(NestedClips, AreBuiltNamedReceivingOnTheirFirstFrameAndPlaying) {
    TimelineClip& wave = nested(root, "wave_mc");
    EXPECT_EQ(&wave.clip(), &art.clips[1]);
    EXPECT_EQ(wave.kind(), engine::ObjectKind::Clip);
    EXPECT_TRUE(wave.receivesPointer());
    EXPECT_EQ(wave.timeline().currentFrame(), 1);
    EXPECT_TRUE(wave.timeline().playing());
    EXPECT_EQ(wave.transform().tx, 100);
    // In drawing order, and the clips of clips on their own lists.
    EXPECT_EQ(root.nestedClips(), (std::vector<TimelineClip*>{&wave, &nested(root, "still_mc")}));
    EXPECT_EQ(wave.nestedClips(), (std::vector<TimelineClip*>{&nested(wave, "dot_mc")}));
    EXPECT_TRUE(root.animating());
}

TEST_F(NestedClips, PlayOnceOnTicksWhileTheirParentStaysAndThenStop) {
    root.timeline().stop();
    TimelineClip& wave = nested(root, "wave_mc");
    TimelineClip& still = nested(root, "still_mc");
    const TimelineClip* dot = &nested(wave, "dot_mc");

    root.tickNestedClips();
    EXPECT_EQ(wave.timeline().currentFrame(), 2);
    EXPECT_EQ(still.timeline().currentFrame(), 2);
    // wave's new frame built a new dot, which shows its first frame for now.
    EXPECT_NE(&nested(wave, "dot_mc"), dot);
    EXPECT_EQ(nested(wave, "dot_mc").timeline().currentFrame(), 1);

    root.tickNestedClips();
    EXPECT_EQ(wave.timeline().currentFrame(), 3);
    EXPECT_FALSE(still.timeline().playing());
    EXPECT_TRUE(root.animating());

    // wave stops on its last frame, entering none, so its dot plays on.
    root.tickNestedClips();
    EXPECT_FALSE(wave.timeline().playing());
    EXPECT_EQ(wave.timeline().currentFrame(), 3);
    EXPECT_EQ(nested(wave, "dot_mc").timeline().currentFrame(), 2);
    EXPECT_TRUE(root.animating());
    root.tickNestedClips();
    EXPECT_FALSE(root.animating());
    EXPECT_EQ(&nested(root, "wave_mc"), &wave) << "a clip stays across its own frames";
}

TEST_F(NestedClips, RestartWhenTheirParentEntersAFrame) {
    root.tickNestedClips();
    const TimelineClip* before = &nested(root, "wave_mc");
    root.timeline().tick();
    EXPECT_NE(&nested(root, "wave_mc"), before);
    EXPECT_EQ(nested(root, "wave_mc").timeline().currentFrame(), 1);
    EXPECT_EQ(root.named("still_mc"), nullptr);
    EXPECT_EQ(root.nestedClips().size(), 1u);
}

TEST_F(NestedClips, RepaintOnlyWhereTheyWereAndAreNow) {
    root.timeline().stop();
    damage.rects.clear();
    nested(root, "wave_mc").timeline().tick();
    // The box slid from x 100 to 110 and the dot sits at 150 throughout:
    // nothing else of the stage is repainted.
    engine::Rect all;
    for (const engine::Rect& r : damage.rects)
        all = all.united(r);
    EXPECT_EQ(all, (engine::Rect{100, 0, 60, 10}));
}

} // namespace
