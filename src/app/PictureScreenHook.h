#pragma once
// The entry hook shared by the 42 picture screens (frames 59 to 100).

#include "coloring/PictureCatalogue.h"

namespace app {

class AppRoot;

// Binds the picture screen of `entry` when its frame is entered: the back
// control, the palette and the areas. The one place where the colouring
// book hooks into the frame sequencer.
void bindPictureScreen(AppRoot& root, const coloring::PictureEntry& entry);

} // namespace app
