#pragma once
// SVG colour values: #rgb, #rrggbb, rgb(r, g, b) with numbers or
// percentages, and the CSS colour keywords.

#include "engine/geom/Color.h"

#include <optional>
#include <string_view>

namespace artc {

// An opaque colour; nullopt when the text is not a colour (this includes
// "none", "currentColor" and url() references, which paints handle).
std::optional<engine::Color> parseColor(std::string_view text);

} // namespace artc
