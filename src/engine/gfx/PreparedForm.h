#pragma once
// A few shape items drawn once in their own space, at sizes a half octave
// apart, so that a renderer that composites bitmaps can show them under a
// transform that changes every frame (an effect that moves and swells) by
// resampling the nearest size at least as fine, rather than filling and
// stroking their paths again: stroking a small round-joined outline costs
// several times filling it. The resampled look differs from the paths'
// by a few levels at the edges. A renderer that cannot composite (the
// browser's canvas) draws the items instead.

#include "engine/geom/Geometry.h"
#include "engine/gfx/ImageBuffer.h"
#include "engine/gfx/Paint.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class PreparedForm {
  public:
    // The largest side of a prepared bitmap, which bounds a form's memory
    // (a star's largest level is about 230 KiB); a form drawn finer than
    // that is drawn from its items.
    static constexpr int kMaxSide = 256;

    explicit PreparedForm(std::vector<ShapeItem> items);
    PreparedForm(const PreparedForm&) = delete;
    PreparedForm& operator=(const PreparedForm&) = delete;

    // The items, shared, as a Shape takes them.
    const std::shared_ptr<const std::vector<ShapeItem>>& items() const { return items_; }
    // Where the items paint, in their own units.
    const Rect& bounds() const { return bounds_; }

    // One prepared size: the items drawn at `scale` pixels a unit, the
    // bitmap's top left pixel at `origin` in the items' units.
    struct Level {
        const ImageBuffer* image = nullptr;
        double scale = 0;
        Point origin;
    };
    // The size to draw from at `pixelsPerUnit`: the coarsest at least that
    // fine, drawn the first time it is asked for. Safe on any thread; an
    // empty level when the items paint nothing or that size would be wider
    // than kMaxSide.
    Level level(double pixelsPerUnit) const;

  private:
    std::shared_ptr<const std::vector<ShapeItem>> items_;
    Rect bounds_;
    mutable std::mutex mutex_;
    // By step: step k is 2^(k/2) pixels a unit. Kept while the form lives,
    // so a level's image stays where it was handed out.
    mutable std::map<int, std::unique_ptr<ImageBuffer>> images_;
};

} // namespace engine
