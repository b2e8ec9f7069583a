#pragma once
// A device-resolution bitmap of what does not change while a screen stands
// (backgrounds, trays, buttons at rest), so a repaint composites it rather
// than drawing those paths again.
//
// The tree is cut into units in drawing order: a fill target (a clip that
// takes clicks: its colour changes with a tap) or an object of a class of
// its own (a stroke layer) is drawn live; every other subtree is static. A
// static unit goes into the bitmap when no live unit drawn before it touches
// its pixels: moving it below such a unit then changes no pixel. The rest is
// drawn live over the bitmap, in drawing order. The bitmap starts from the
// stage colour and is copied over opaque, so a cached frame holds exactly the
// pixels of an uncached one.
//
// The bitmap is named by what went into it (each unit's artwork, placement,
// tint and pressed look, and the device transform), not by the objects, so
// screens that share their chrome share one bitmap although their objects
// are rebuilt on every frame entry. It is built only once the same set has
// been seen on two paints in a row: a tween or a held button is drawn as
// before instead of rebuilding every frame.

#include "engine/display/Container.h"
#include "engine/gfx/ImageBuffer.h"
#include "engine/gfx/Renderer.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

namespace engine {

class StaticLayers {
  public:
    // Bitmaps kept at once are capped to this many bytes (two at 2732x2048);
    // a device whose bitmap alone is larger is drawn as without a cache.
    static constexpr std::size_t kBudgetBytes = std::size_t{64} << 20;

    // Plans the next render of root (drawn with toDevice onto a device of
    // width x height pixels, whose pixels inside `stageArea` start as
    // `stageColor`), building the bitmap when it is due. Call on one thread
    // before any render(): renders on several threads then only read it.
    void prepare(const Container& root, const Affine& toDevice, int width, int height,
                 const DeviceRect& stageArea, Color stageColor);

    // Whether the plan has a bitmap: render() then draws the whole stage.
    bool ready() const { return current_ != nullptr; }
    // Composites the bitmap, then draws the live units over it; the caller
    // has clipped the renderer to (part of) the stage area and need not
    // clear it. Only while the tree is as prepare() saw it.
    void render(Renderer& renderer) const;

    std::size_t bytes() const;
    int builds() const { return builds_; }
    // Units of the last plan: in the bitmap, and drawn live.
    std::size_t cachedUnits() const { return cachedUnits_; }
    std::size_t liveUnits() const { return live_.size(); }

  private:
    struct Unit {
        const DisplayObject* object;
        Affine parentToDevice;
        ColorTransform parentCt;
    };
    struct Entry {
        std::uint64_t key;
        ImageBuffer image;
    };

    std::list<Entry> entries_; // most recently used first
    const Container* root_ = nullptr;
    Affine toDevice_;
    const Entry* current_ = nullptr;
    std::vector<Unit> live_;
    std::size_t cachedUnits_ = 0;
    std::uint64_t lastKey_ = 0;
    int builds_ = 0;
};

} // namespace engine
