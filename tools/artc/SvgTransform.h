#pragma once
// The SVG `transform` list: matrix, translate, scale, rotate (with an
// optional centre), skewX and skewY, applied left to right as written.

#include "engine/geom/Geometry.h"

#include <optional>
#include <string_view>

namespace artc {

std::optional<engine::Affine> parseTransform(std::string_view text);

} // namespace artc
