#pragma once
// What a picture screen asks of the root that shows it: what any screen asks
// (shell::ScreenHost), and the state of each picture, which outlives the
// screen and so is held by the root.

#include "coloring/PictureState.h"
#include "effects/Sparkle.h"
#include "shell/ScreenHost.h"

namespace coloring {

class PictureHost : public shell::ScreenHost {
  public:
    // The state of picture `number` (1 to 42) of the catalogue.
    virtual PictureState& pictureState(int number) = 0;
    // The stars every picture's sparkles draw from, prepared once for all
    // visits; null when the sparkles draw their paths.
    virtual const effects::SparkleStars* sparkleStars() const { return nullptr; }
};

} // namespace coloring
