#pragma once
// A device-resolution bitmap of a stroke layer's segments, so that showing a
// drawing costs the same however many segments it holds: each new segment is
// rasterised into the bitmap once, at the next render, and every render then
// composites the bitmap (clipped to what is being repainted). The segments
// are replayed only when the bitmap no longer fits: the device transform or
// colour transform changed (a resize), or the strokes left the area it
// covers.

#include "drawing/StrokeList.h"
#include "engine/gfx/ImageBuffer.h"
#include "engine/gfx/Renderer.h"

#include <cstddef>
#include <optional>

namespace drawing {

class StrokeCache {
  public:
    // Bitmaps above this many pixels are not made; the strokes are then
    // drawn as paths at every render instead.
    static constexpr double kMaxPixels = 8192.0 * 8192.0;

    // The area, in the layer's units, the strokes are expected to stay in.
    // The bitmap covers it from the start, so a growing drawing does not
    // make it grow (and replay) step by step.
    void setExpectedArea(const engine::Rect& local) { expected_ = local; }

    // Draws `strokes` through `renderer`; toDevice maps the layer's units to
    // device pixels and ct has been folded from the layer and its ancestors.
    // Once it has run, running it again with the same strokes, toDevice and
    // ct only reads the cache, so several threads may then draw it at once.
    void render(const StrokeList& strokes, engine::Renderer& renderer,
                const engine::Affine& toDevice, const engine::ColorTransform& ct);

    // Bytes of the bitmap, zero while there is none.
    std::size_t bitmapBytes() const;
    // How many times the segments have been replayed into a new bitmap.
    int rebuildCount() const { return rebuilds_; }

  private:
    // Whether the last rebuild (whether or not it made a bitmap) still holds
    // for this render, after adapting the covered area to the strokes'
    // bounds.
    bool fits(const StrokeList& strokes, const engine::Affine& toDevice,
              const engine::ColorTransform& ct);
    void rebuild(const engine::Affine& toDevice, const engine::ColorTransform& ct);

    engine::Rect expected_;
    engine::Rect area_; // in the layer's units
    std::optional<engine::ImageBuffer> bitmap_;
    engine::Affine toDevice_;
    engine::ColorTransform ct_;
    int originX_ = 0, originY_ = 0; // device pixel of the bitmap's top left
    std::size_t donePoints_ = 0;    // points of the list already in the bitmap
    bool tried_ = false;            // a rebuild ran for area_, toDevice_ and ct_
    int rebuilds_ = 0;
};

// A stroke of up to this many segments (or several runs of one line style
// holding that many together) is stroked as one path, exactly as a vector
// surface draws it.
inline constexpr std::size_t kWholePathSegments = 512;
// A longer stroke is stroked in pieces of this many segments: the
// rasteriser's time and memory per segment grow with the path, so a
// drawing of any length then replays at the same cost per segment.
inline constexpr std::size_t kPieceSegments = 64;

// Strokes the runs of `strokes` from point `fromPoint` on, through the
// renderer's current transform. A run already drawn up to fromPoint carries on from its last
// drawn point.
void strokeRuns(const StrokeList& strokes, std::size_t fromPoint, engine::Renderer& renderer,
                const engine::ColorTransform& ct);

} // namespace drawing
