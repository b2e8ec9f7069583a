#pragma once
// The cairo backend's store of stroke forms (StrokeForms.h): each stroke's
// coverage, rasterised by cairo under its device transform and kept as
// CoverageRuns in device pixels, keyed by the path's version, that
// transform and the stroke style.

#include "engine/gfx/StrokeForms.h"
#include "engine/gfx/cairo/CoverageRuns.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace engine {

class StrokeForms::Store {
  public:
    explicit Store(std::size_t budget) : budget_(budget) {}

    // The stroke's form, or null when it was never made.
    std::shared_ptr<const cairo::CoverageRuns> find(const Path& path, const Affine& toDevice,
                                                    const StrokeStyle& style);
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
        Affine toDevice;
        StrokeStyle style;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    // The key of the stroke; false for an empty path.
    static bool keyOf(const Path& path, const Affine& toDevice, const StrokeStyle& style, Key& key);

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
    // Whether slots_ is empty, read without the lock.
    std::atomic<bool> empty_{true};
    std::uint64_t uses_ = 0;
};

} // namespace engine
