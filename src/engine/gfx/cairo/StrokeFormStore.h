#pragma once
// The cairo backend's store of stroke forms (StrokeForms.h): each stroke's
// coverage, rasterised by cairo into an A8 bitmap under its device
// transform less whole pixels and kept as CoverageRuns, keyed by the path's
// version, that transform and the stroke style.

#include "engine/gfx/StrokeForms.h"
#include "engine/gfx/cairo/CoverageRuns.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace engine {

class StrokeForms::Store {
  public:
    explicit Store(std::size_t budget) : budget_(budget) {}

    // A stroke drawn under toDevice: the form to composite and the whole
    // pixels to shift it by.
    struct Placed {
        std::shared_ptr<const cairo::CoverageRuns> form;
        int dx = 0, dy = 0;
    };
    // The stroke's form, or null when it was never made.
    Placed find(const Path& path, const Affine& toDevice, const StrokeStyle& style);
    // Makes the form unless it is there, or its box would stick out of
    // `within` at the left or right. Made on the asking thread, once:
    // another asking for it meanwhile waits for it.
    void make(const Path& path, const Affine& toDevice, const StrokeStyle& style,
              const DeviceRect& within);

    void clear();
    std::size_t bytes() const;
    std::size_t count() const;
    std::size_t budget() const { return budget_; }

  private:
    struct Key {
        std::uint64_t path;
        double a, b, c, d, fx, fy; // the transform, its translation less whole pixels
        StrokeStyle style;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    // The key of the stroke and the whole pixels its form is shifted by;
    // false when the transform has no such key.
    static bool keyOf(const Path& path, const Affine& toDevice, const StrokeStyle& style, Key& key,
                      int& dx, int& dy);

    struct Slot {
        std::once_flag made;
        std::shared_ptr<const cairo::CoverageRuns> form;
        std::uint64_t lastUse = 0;
    };
    // Drops the forms drawn longest ago until the rest fit the budget.
    // mutex_ held.
    void keepToBudget();

    const std::size_t budget_;
    mutable std::mutex mutex_;
    // Guarded by mutex_:
    std::unordered_map<Key, std::shared_ptr<Slot>, KeyHash> slots_;
    std::size_t bytes_ = 0;
    std::uint64_t uses_ = 0;
};

} // namespace engine
