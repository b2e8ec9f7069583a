#pragma once
// Strokes prepared once at device resolution. Stroking a path (widening it
// with its joins and caps, then rasterising the outline) is most of what a
// screen of line art costs to draw, and an artwork's outlines are stroked
// the same way every time their screen is entered. A renderer given these
// forms (Renderer::useStrokeForms) keeps the coverage a stroke rasterises
// to, under its device transform less whole pixels, and draws it again by
// compositing that coverage through the clip, pixel for pixel as the stroke
// itself would come out (to within a level of rounding). Forms are made
// only through prepare(), which another thread may call, by whoever knows a
// screen is about to be shown; a renderer only draws from them, and strokes
// what has none, as it always has (a drawing's line as it grows, a screen
// shown before its forms were ready).
//
// One store is shared by the renderers of one painter, on its band threads
// at once. It keeps to its budget by dropping the forms drawn longest ago.
// A backend that has no use for forms (the browser's canvas) keeps none.

#include "engine/geom/Geometry.h"
#include "engine/gfx/Paint.h"
#include "engine/gfx/Path.h"

#include <cstddef>
#include <memory>

namespace engine {

class StrokeForms {
  public:
    // A form takes about a byte per pixel the stroke covers (its coverage,
    // run-length coded): the six pictures of a menu page take 1.5-2.2 MiB at
    // 2732x2048, so this holds the page shown and most of the last one.
    static constexpr std::size_t kDefaultBudget = std::size_t(4) << 20;

    explicit StrokeForms(std::size_t budgetBytes = kDefaultBudget);
    ~StrokeForms();
    StrokeForms(const StrokeForms&) = delete;
    StrokeForms& operator=(const StrokeForms&) = delete;

    // Makes the form of the path stroked with `style` under `toDevice` now,
    // unless it is there already, for drawing within the device pixels
    // `within`. A stroke that their left or right side would cut gets none:
    // a renderer strokes such a stroke as ever (CairoRenderer says why).
    // Safe on any thread.
    void prepare(const Path& path, const Affine& toDevice, const StrokeStyle& style,
                 const DeviceRect& within);

    // Drops every form.
    void clear();

    std::size_t bytes() const;
    std::size_t count() const;
    std::size_t budget() const;

    // The backend's own store, which its renderers draw from.
    class Store;
    Store& store() { return *store_; }

  private:
    std::unique_ptr<Store> store_;
};

} // namespace engine
