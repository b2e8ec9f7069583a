#pragma once
// Sampling one object's colour under the pointer: the object is rendered by
// itself over opaque white, in its own local coordinates and without its own
// placement, opacity or colour transform, and the pixel under the pointer is
// read. The same sampling picks a swatch's colour and tells an area's black
// lines from the surface that may be filled.

#include "engine/display/DisplayObject.h"

#include <optional>
#include <string>

namespace coloring {

// The colour text of `obj` at the stage point `stagePointer`. The sampled
// bitmap is W x H: the object's width and height in its parent's
// coordinates, fractions dropped. The pointer's local position is truncated
// toward zero; a point outside the bitmap reads "0". nullopt when W or H is
// 0 (no bitmap can be made): the caller then changes nothing.
std::optional<std::string> GetColor(const engine::DisplayObject& obj, engine::Point stagePointer);

} // namespace coloring
