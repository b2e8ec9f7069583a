#pragma once
// Which swatch of a picture screen shows the picture's current colour, so
// the screen can mark it as chosen. The colouring book holds no list of
// colours: each swatch's colour is read back from its own drawing, sampled
// as GetColor samples it.

#include "engine/display/DisplayObject.h"
#include "engine/geom/Color.h"

#include <cstddef>
#include <optional>
#include <span>

namespace coloring {

// The colour a swatch shows: the commonest colour in the middle of the
// bitmap GetColor samples (the swatch rendered alone over white at its own
// size, fractions dropped), so an outline or a highlight does not count.
// nullopt when no bitmap can be made.
std::optional<engine::Rgb24> swatchColor(const engine::DisplayObject& swatch);

// The index of the colour nearest to `current` (an exact match when there is
// one; the first of equals); nullopt when no colour is known.
std::optional<std::size_t> nearestColor(std::span<const std::optional<engine::Rgb24>> colors,
                                        engine::Rgb24 current);

} // namespace coloring
