#pragma once
// The instance names every picture screen carries besides its areas: the 17
// palette swatches and the back control.

#include "coloring/PictureCatalogue.h"

#include <string>
#include <string_view>
#include <vector>

namespace coloring {

inline constexpr int kSwatchCount = 17;
inline constexpr std::string_view kBackControl = "home2_btn";

// "c1" to "c17" for n = 1 to 17.
std::string swatchName(int n);

// Every name a picture screen carries for its entry hook: the back control,
// the swatches in order, then the areas of the row. For looking at a screen
// from outside (tests, tools); the artwork check runs the hook itself.
std::vector<std::string> pictureScreenNames(const PictureEntry& entry);

} // namespace coloring
