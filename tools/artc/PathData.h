#pragma once
// Parses SVG path data (the `d` attribute) into a Path. Every command is
// supported, absolute and relative, with implicit repeats; quadratic curves
// and elliptical arcs become cubics, so the engine only draws cubics.

#include "engine/base/Result.h"
#include "engine/gfx/Path.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace artc {

struct PathDataError {
    std::size_t position = 0; // byte offset into the path data
    std::string message;
};

engine::Result<engine::Path, PathDataError> parsePathData(std::string_view d);

// Appends an elliptical arc from `from` to `to` as cubics, per the SVG
// endpoint parameterisation (radii scaled up when too small).
void appendArc(engine::Path& path, engine::Point from, double rx, double ry, double xAxisDegrees,
               bool largeArc, bool sweep, engine::Point to);

} // namespace artc
