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
//
// Each unit drawn over that bitmap gets a bitmap of its own in the same way,
// as small as its pixels, once it has shown the same on two paints in a row:
// the screen's buttons and an area at rest come from bitmaps, and a tap
// draws only the area it tinted (and the effects it started) from paths.
//
// A flat unit (every paint of it one opaque colour: an area, filled or not)
// keeps its coverage alone instead, a byte a pixel, named without its
// colour: a tap that recolours it draws it again from that coverage. Where
// the coverage is whole and no unit drawn after it shows anything, the
// frame is the unit's colour whatever lies under it, so a repaint fills
// those pixels with it and composites only the rest (its fringe, and what
// is drawn over it).

#include "engine/display/Container.h"
#include "engine/geom/Region.h"
#include "engine/gfx/ImageBuffer.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/RunImage.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// What a plan of StaticLayers keeps of one node of the tree until the next.
struct StaticLayerNode {
    std::uint64_t key = 0;    // its subtree's state, placement and colour
    std::uint64_t form = 0;   // the same but its own colour and its parent's
    bool live = false;        // it holds a live object
    bool custom = false;      // it holds an object that draws in its own way
    bool translucent = false; // it paints something that lets the layers under it show
    bool clipExact = true;    // what it holds that draws in its own way draws the same
                              // however clipped (DisplayObject::drawsSameUnderAnyClip)
};

class StaticLayers {
  public:
    // Bitmaps kept at once are capped to this many frames of the device's
    // size, once the screen shown has all it uses: bitmaps other screens
    // used are dropped first, least recently used first. A picture screen
    // takes about a third to two fifths of a frame (its stage bitmap as runs, its areas
    // as coverage, a byte a pixel of their boxes), and a tap keeps to its own
    // pixels only while its neighbours have theirs, so the screen shown may
    // take up to kScreenFrames whatever the budget; what does not fit then
    // is drawn from paths.
    static constexpr double kBudgetFrames = 0.4;
    // And this many bytes beside: a stage bitmap's runs grow with its rows
    // more than with its pixels, so a small device keeps a few screens'.
    static constexpr std::size_t kBudgetBytes = std::size_t{2} << 20;
    static constexpr double kScreenFrames = 2;
    // Bitmaps used by this many of the last plans count as the screen's.
    static constexpr std::uint64_t kRecentPlans = 4;
    // The budget on a device whose frame is frameBytes.
    static std::size_t budgetFor(std::size_t frameBytes) {
        return std::size_t(double(frameBytes) * kBudgetFrames) + kBudgetBytes;
    }

    // Whether a flat unit over the stage's bitmap (an area in one opaque
    // colour) is kept as its coverage alone, drawn again in whatever colour
    // it takes: a quarter of the bytes, and a tap recolours it without a
    // path. Only for renderers that fill through coverage
    // (Renderer::fillCoverageWithin); on by default.
    void setCoverageForms(bool on) { coverageForms_ = on; }

    // Plans the next render of root (drawn with toDevice onto a device of
    // width x height pixels, whose pixels inside `stageArea` start as
    // `stageColor`), building the bitmaps that are due. Call on one thread
    // before any render(): renders on several threads then only read it.
    void prepare(const Container& root, const Affine& toDevice, int width, int height,
                 const DeviceRect& stageArea, Color stageColor);

    // The frame the next plans are painted onto, when it is a bitmap of the
    // device's size in memory; null for none. A plan that builds the
    // stage's bitmap as runs draws it there first, whole, rather than
    // into a frame's worth of memory of its own, and says so
    // (overwroteFrame()): the caller then repaints the frame whole.
    void lendFrame(ImageBuffer* frame) { frame_ = frame; }
    bool overwroteFrame() const { return overwroteFrame_; }

    // Whether the plan takes anything from a bitmap: render() then draws
    // the whole stage.
    bool ready() const { return planned_ && cachedUnits_ > 0; }
    // Composites the bitmaps in drawing order, drawing what has none; the
    // caller has clipped the renderer to (part of) the stage area and need
    // not clear it. Only while the tree is as prepare() saw it.
    void render(Renderer& renderer) const;

    // Which units drawn from paths that did not change since the last plan
    // exactWithin() accepts in the region.
    enum class StandingPaths {
        Outside,     // none: it keeps clear of them
        WholeInside, // those whose pixels within the stage lie inside one of
                     // its rectangles: drawn whole, they paint only there
    };
    // Whether renderWithin() may draw the plan within `region`: the stage
    // comes from a bitmap, and every unit drawn from paths there changed
    // since the last plan, so the damage holds all it paints, or stands as
    // `standing` allows.
    bool exactWithin(const Region& region, StandingPaths standing = StandingPaths::Outside) const;
    // The pixels within the stage of each unit drawn from paths, unchanged
    // since the last plan, that `region` touches without holding them all:
    // what a repaint adds to its damage to draw those units whole.
    Region standingPathsTouching(const Region& region) const;
    // Draws the plan within `region` (the device pixels of the damage,
    // within `extent`, the part of the stage the renderer may draw) as a
    // full render would, setting its own clips: a repaint then keeps to
    // its damage's own pixels. Only when exactWithin(region).
    void renderWithin(Renderer& renderer, const Region& region, const Rect& extent) const;

    // Bytes of all bitmaps kept, and of those the last plan uses.
    std::size_t bytes() const;
    std::size_t bytesInUse() const;
    int builds() const { return builds_; }
    // The device pixels of the bitmaps the last prepare() built: where the
    // plan now composites a bitmap that earlier frames drew from paths.
    const Region& builtLastPlan() const { return built_; }
    // Device pixels composited, copied or drawn from paths by the renders
    // since the last plan (several units over one pixel count it each
    // time): over the stage's area, how many passes over the frame a
    // render makes.
    std::int64_t pixelsRendered() const { return rendered_.load(std::memory_order_relaxed); }
    // Units of the last plan: taken from bitmaps, and drawn live.
    std::size_t cachedUnits() const { return cachedUnits_; }
    std::size_t liveUnits() const { return liveUnits_; }

  private:
    // A unit's pixels: an image, or for a flat unit its coverage alone; the
    // stage's bitmap as runs where the renderer copies those.
    struct Entry {
        std::uint64_t key;
        ImageBuffer image;
        RunImage runs{};
        int x, y;           // device pixel of the image's top left
        std::uint64_t plan; // the last plan that uses it
        // Which blocks of kBlock x kBlock device pixels (on the device's
        // own grid) hold a visible pixel, row by row from block (bx, by).
        int bx = 0, by = 0, blockCols = 0, blockRows = 0;
        std::vector<std::uint8_t> blocks{};
        // Coverage of a flat unit, maskStride bytes a row; empty for an
        // image.
        // Four coverage bytes to a word: a bitmap of maskStride / 4 words a
        // row, so a large one is mapped on its own and goes back to the
        // system when dropped, as an image does.
        ImageBuffer mask{0, 0};
        int maskWidth = 0, maskHeight = 0, maskStride = 0;
        // The same on the device's grid of kFine pixels, from (fx, fy): the
        // cells that show something, and of a coverage those covered whole.
        int fx = 0, fy = 0, fineCols = 0, fineRows = 0;
        // A bit a cell: a coverage's grids are an eighth of its bytes so.
        std::vector<bool> fineShows{}, fineSolid{};
        // Of a coverage, the cells covered whole where no bitmap drawn
        // after it shows anything, as the plan named those (onTopKey).
        std::uint64_t onTopKey = 0;
        Region onTop{};

        bool isCoverage() const { return maskWidth > 0; }
        DeviceRect box() const;
        CoverageView coverage() const { return {mask.data(), maskWidth, maskHeight, maskStride}; }
        std::size_t bytes() const;
        // Marks the blocks of the visible pixels (and of a coverage's whole
        // ones).
        void findBlocks();
        // Whether cell (col, row) of the device's kFine grid shows
        // something.
        bool showsFine(int col, int row) const;
        // Whether a cell of the fine grid that `r` reaches shows something
        // (and, for a rectangle of many cells, true).
        bool showsWithin(const DeviceRect& r) const;
        // The parts of `region` where the image shows something.
        Region shownWithin(const Region& region) const;
    };
    static constexpr int kBlock = 16;
    static constexpr int kFine = 4;
    // One unit above the stage's bitmap, drawn from its own bitmap where it
    // has one.
    struct Step {
        const DisplayObject* object = nullptr;
        Affine parentToDevice;
        ColorTransform parentCt;
        const Entry* bitmap = nullptr;
        bool changed = false; // since the last plan, so the damage holds it
        // Draws in its own way, the same however clipped: drawn within the
        // damage alone.
        bool clipExact = false;
        DeviceRect pixels; // the device pixels it may paint
        Color color;       // the colour a coverage is drawn in
    };

    // What the next render takes from where (StaticLayers.cpp).
    struct Plan;
    // Takes the stage's bitmap the plan names from the cache, building it
    // when it is due; without one, its units are drawn directly.
    void buildBase(const Plan& plan, int width, int height);
    // The plan's index-th unit above the stage's bitmap as a step, from a
    // bitmap of its own where it has one or one is due.
    void buildStep(const Plan& plan, std::size_t index);

    const Entry* find(std::uint64_t key);
    // The pixels of a bitmap this plan does not use that lies exactly on
    // `at` (what a unit showed before it changed, an area in its last
    // colour), dropped from the cache and cleared: a unit's new bitmap
    // reuses them rather than fresh pages.
    std::optional<ImageBuffer> takeUnused(const DeviceRect& at);
    // Makes room for `bytes` more within the budget, dropping the least
    // recently used bitmaps this plan does not use; false when the bitmaps
    // this plan uses would then take more than the screen's cap.
    bool makeRoom(std::size_t bytes);
    // A new bitmap at device pixel (x, y); `findBlocks` for one composited
    // only where it shows something.
    const Entry* add(std::uint64_t key, ImageBuffer image, int x, int y, bool findBlocks);
    const Entry* add(Entry entry);
    // The flat unit's coverage within `at`, drawn from its paths.
    std::optional<Entry> drawnCoverage(const DisplayObject& object, const Affine& parentToDevice,
                                       const ColorTransform& parentCt, const DeviceRect& at) const;
    // Draws the step from its bitmap or coverage within `region`; false
    // when the renderer cannot.
    bool drawKept(Renderer& renderer, const Step& step, const Region& region) const;
    // The parts of `region` where a flat unit's coverage is whole and no
    // bitmap drawn after it shows anything: there the frame is that unit's
    // colour, whatever lies under it, with only what is drawn from paths
    // after it over it. Disjoint, each with its step.
    struct SolidPart {
        std::size_t step = 0;
        Region pixels;
    };
    std::vector<SolidPart> solidOnTop(const Region& region) const;
    // Brings the onTop of step index's coverage up to date.
    void findOnTop(std::size_t index);
    void countRendered(std::int64_t pixels) const {
        rendered_.fetch_add(pixels, std::memory_order_relaxed);
    }

    std::list<Entry> entries_; // most recently used first
    std::unordered_map<std::uint64_t, std::list<Entry>::iterator> index_;
    std::size_t bytes_ = 0;
    std::size_t budget_ = 0;    // budgetFor the last plan's device
    std::size_t screenCap_ = 0; // what the screen shown may take, kScreenFrames
    const Container* root_ = nullptr;
    Affine toDevice_;
    DeviceRect stageArea_;
    Color stageColor_;
    bool planned_ = false;
    const Entry* base_ = nullptr;
    std::vector<Step> below_; // drawn directly when there is no stage bitmap
    std::vector<Step> steps_;
    std::size_t cachedUnits_ = 0, liveUnits_ = 0;
    std::uint64_t plan_ = 0;
    // Units drawn from paths that did not change since the last plan.
    Region unchangedPaths_;
    // The same, unit by unit, for what a repaint may draw whole.
    std::vector<DeviceRect> standingUnits_;
    std::uint64_t lastBaseKey_ = 0;
    // Each node as the last plan saw it.
    std::unordered_map<const DisplayObject*, StaticLayerNode> lastNodes_;
    int builds_ = 0;
    Region built_;
    bool coverageForms_ = true;
    ImageBuffer* frame_ = nullptr;
    bool overwroteFrame_ = false;
    mutable std::atomic<std::int64_t> rendered_{0};
};

} // namespace engine
