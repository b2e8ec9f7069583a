#pragma once
// Colour text: a colour written as lower-case hexadecimal digits without
// leading zeros ("ff0000", "ce", "0" for black), the form in which the
// colouring book keeps its current colours.

#include "engine/geom/Color.h"

#include <optional>
#include <string>
#include <string_view>

namespace coloring {

std::string toColorText(engine::Rgb24 rgb);

// Reads "0x" followed by `text` as a hexadecimal number converted to an
// unsigned 32-bit value. Text that is no such number (empty, or holding
// other characters) reads 0: black.
std::uint32_t colorFromText(std::string_view text);
// The same for a picture's current colour, which reads 0 while unset.
std::uint32_t colorFromCurrent(const std::optional<std::string>& currentColor);

} // namespace coloring
