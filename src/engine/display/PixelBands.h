#pragma once
// A set of device pixels given as rectangles that may overlap, rewritten as
// rectangles that do not: bands of whole rows, each holding the spans of
// the set within them from left to right, spans that touch or overlap made
// one. Compositing each rectangle of the result once composites every pixel
// of the set once.

#include "engine/geom/Geometry.h"

#include <span>
#include <vector>

namespace engine {

// Each rectangle is widened to whole pixels first.
std::vector<DeviceRect> pixelBands(std::span<const Rect> rects);

} // namespace engine
