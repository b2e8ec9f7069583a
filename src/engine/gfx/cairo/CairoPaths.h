#pragma once
// A path and a stroke style handed to a cairo context, one way for the
// renderer and for the strokes it prepares.

#include "engine/gfx/Paint.h"
#include "engine/gfx/Path.h"

#include <cairo.h>

namespace engine::cairo {

// Replaces the context's path with `path`, under its current matrix.
void appendPath(cairo_t* cr, const Path& path);

// Sets the width, cap, join and miter limit the context strokes with.
void setStrokeStyle(cairo_t* cr, const StrokeStyle& style);

} // namespace engine::cairo
