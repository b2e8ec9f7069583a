#pragma once
// A transient animation on a live layer: it runs a fixed number of frames of
// the artwork's frame rate and then ends by itself. It draws only through
// shapes made with markShape, so it never takes a tap.

#include "engine/display/Container.h"

namespace effects {

class Effect : public engine::Container {
  public:
    Effect() { setReceivesPointer(false); }

    // Advances one frame. Returns false once the effect has finished; the
    // layer then drops it.
    virtual bool step() = 0;
};

} // namespace effects
