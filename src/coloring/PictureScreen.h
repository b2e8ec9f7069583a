#pragma once
// The entry hook shared by the 42 picture screens.

#include "coloring/PictureCatalogue.h"
#include "coloring/PictureHost.h"

namespace coloring {

// Runs each time the frame of `entry` is entered, after its objects exist:
// binds home2_btn to show the row's menu page, gathers c1 to c17 into the
// picture's palette list and binds each to the picture's setCurrentColor, and
// binds every area of the row to the picture's areaOnClick. Nothing else: no
// stop, no tint, and the picture's current colour is left as it was.
void bindPictureScreen(PictureHost& host, const PictureEntry& entry);

} // namespace coloring
