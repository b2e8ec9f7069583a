#pragma once
// A set of whole device pixels, held as rectangles that do not overlap: the
// damage of a repaint, the parts of a bitmap to composite, the pixels a
// layer covers. The rectangles are kept in bands of whole rows from top to
// bottom, each band's spans from left to right, spans that touch made one,
// and a band with the same spans as the one just above it, touching it,
// merged into it. One set of pixels has one such form, so compositing each
// rectangle once composites every pixel of the set once, and two regions
// holding the same pixels compare equal.

#include "engine/geom/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Region {
  public:
    Region() = default;
    explicit Region(const DeviceRect& r);
    // The pixels of all the rectangles, which may overlap.
    static Region of(std::span<const DeviceRect> rects);
    // The same, each rectangle widened to whole pixels; those that are empty
    // or not finite add nothing.
    static Region covering(std::span<const Rect> rects);

    void add(const DeviceRect& r);
    void add(const Region& other);
    Region intersected(const DeviceRect& r) const;
    Region intersected(const Region& other) const;
    // The pixels of this region that `other` does not hold.
    Region subtracted(const Region& other) const;
    // The pixels of the rectangles `keep` keeps (called with each in turn).
    template <class Keep> Region kept(Keep&& keep) const {
        std::vector<DeviceRect> some;
        for (const DeviceRect& r : rects_)
            if (keep(r))
                some.push_back(r);
        return ofBandedSubset(std::move(some));
    }

    bool empty() const { return rects_.empty(); }
    bool intersects(const DeviceRect& r) const;
    bool intersects(const Region& other) const;
    // The smallest rectangle holding every pixel; empty for none.
    DeviceRect bounds() const;
    // How many pixels it holds.
    std::int64_t area() const;

    // The rectangles, in bands from top to bottom.
    std::span<const DeviceRect> rects() const { return rects_; }
    std::size_t size() const { return rects_.size(); }
    auto begin() const { return rects_.begin(); }
    auto end() const { return rects_.end(); }
    template <class F> void forEach(F&& f) const {
        for (const DeviceRect& r : rects_)
            f(r);
    }

    bool operator==(const Region&) const = default;

  private:
    // This region intersected with other, or with other taken away.
    Region combined(const Region& other, bool subtract) const;
    // Rewrites rects_, which may overlap, into the banded form.
    void normalize();
    // Some of a banded form's rectangles, in its order, as a banded form: a
    // band left with the spans of the one just above it, touching it, joins
    // it.
    static Region ofBandedSubset(std::vector<DeviceRect> rects);

    std::vector<DeviceRect> rects_;
};

} // namespace engine
