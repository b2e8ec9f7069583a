#pragma once
// What a picture screen asks of the root that shows it: what any screen asks
// (shell::ScreenHost), and the state of each picture, which outlives the
// screen and so is held by the root.

#include "coloring/PictureState.h"
#include "shell/ScreenHost.h"

namespace coloring {

class PictureHost : public shell::ScreenHost {
  public:
    // The state of picture `number` (1 to 42) of the catalogue.
    virtual PictureState& pictureState(int number) = 0;
};

} // namespace coloring
