#pragma once
// Point-in-geometry tests for hit testing, on the flattened path: inside the
// fill by its fill rule, or within half the stroke width of the centre line.

#include "engine/gfx/Paint.h"
#include "engine/gfx/Path.h"

namespace engine {

// Whether p lies inside the path's fill. Open subpaths count as closed, as
// they do when filled.
bool fillContains(const Path& path, FillRule rule, Point p);

// Whether p lies within halfWidth of a segment of the path. Caps and joins
// are those of round ends: a point counts by its distance to the segments.
bool strokeContains(const Path& path, double halfWidth, Point p);

// Whether p lies on the painted fill or stroke of the item.
bool itemContains(const ShapeItem& item, Point p);

} // namespace engine
