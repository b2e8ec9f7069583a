#pragma once
// The outlines of SVG's shape elements: path (its `d`), rect (with rounded
// corners), circle, ellipse, line, polyline and polygon, each read by its own
// function from a table by tag. Curves are cubics, as the engine draws them.

#include "engine/base/Result.h"
#include "engine/gfx/Path.h"

#include <pugixml.hpp>

namespace artc {

// The element's outline in its user space; `viewport` sizes percentages.
// The errors name every bad attribute; an element that draws nothing (a
// rect of no width) has an empty outline.
engine::Result<engine::Path, engine::Errors> shapeOutline(const pugi::xml_node& element,
                                                          const engine::Rect& viewport);

} // namespace artc
