#include "engine/gfx/StrokeForms.h"

// The canvas draws strokes from the Path2D objects it keeps for each path
// (see CanvasRenderer), and has no coverage to composite: it keeps no forms.

namespace engine {

class StrokeForms::Store {};

StrokeForms::StrokeForms(std::size_t budgetBytes) : store_(std::make_unique<Store>()) {
    (void)budgetBytes;
}

StrokeForms::~StrokeForms() = default;

void StrokeForms::prepare(const Path& path, const Affine& toDevice, const StrokeStyle& style,
                          const DeviceRect& within) {
    (void)path;
    (void)toDevice;
    (void)style;
    (void)within;
}

void StrokeForms::clear() {}

std::size_t StrokeForms::bytes() const {
    return 0;
}

std::size_t StrokeForms::count() const {
    return 0;
}

std::size_t StrokeForms::budget() const {
    return 0;
}

} // namespace engine
