#pragma once
// The two handlers of a picture screen. Both act on the tap's target, the
// innermost pointer receiver under the pointer, not on the object they were
// bound to, and both change nothing when the target is not an artwork clip
// (a button, say) or is less than a pixel wide or high.

#include "coloring/PictureState.h"
#include "engine/display/PointerEvent.h"

namespace coloring {

// Palette handler: the picture's current colour becomes the colour of the
// target under the pointer, whatever it is (black and white included).
void setCurrentColor(PictureState& picture, const engine::PointerEvent& event);

// Area handler: unless the target's own artwork is pure black under the
// pointer (or the pointer falls outside its sampled rectangle), its colour
// transform is replaced by the fill of the picture's current colour.
void areaOnClick(const PictureState& picture, const engine::PointerEvent& event);

} // namespace coloring
