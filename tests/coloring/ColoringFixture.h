#pragma once
// The embedded artwork with two documents swapped for small fixtures built in
// code: the palette of every picture screen and the drawing of "apple". Each
// fixture object is made to show one edge case of sampling and filling at
// exact coordinates, while the rest of the app runs on its real artwork.

#include "engine/artwork/ArtworkData.h"
#include "engine/geom/Color.h"

namespace coloring_fixture {

// Swatches. c1 is 0x0000CE with a pure black bar along its left side; c2 is
// white; c3 is red, its right half drawn at half opacity; c4 red and c5 blue;
// c6 is less than a pixel wide. The others carry colours of their own.
inline constexpr engine::Rgb24 kDeepBlue = 0x0000CE;
inline constexpr engine::Rgb24 kRed = 0xFF0000;
inline constexpr engine::Rgb24 kBlue = 0x0050FF;
inline constexpr double kSwatchSize = 36;
inline constexpr double kSwatchBar = 4; // width of c1's black bar

// Areas of "apple" (local coordinates):
// - apple1_mc: 0x808080 from x 0 to 40 with a pure black bar at x 16 to 24,
//   and x 40 to 60 the same grey at half opacity; 40 high.
// - apple2_mc: 40 x 40 of kAreaGreen, placed at half opacity as a whole.
// - apple3_mc: artwork from x -3 to 37, so it lies partly left of its
//   origin; 40 high.
// - apple4_mc: 30.6 wide, 40 high: sampled 30 columns wide.
// - apple5_mc: 0.6 wide, 40 high: no bitmap can be made.
// - apple6_mc: 100 x 40 of grey, holding the clip apple6_part (20 x 20 at
//   10, 10) and the button apple6_btn (20 x 20 at 60, 10).
inline constexpr engine::Rgb24 kAreaGrey = 0x808080;
inline constexpr engine::Rgb24 kAreaGreen = 0x40C040;

engine::Artwork artwork();

} // namespace coloring_fixture
