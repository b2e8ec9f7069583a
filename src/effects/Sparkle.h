#pragma once
// A brief sparkle where a fill lands: a puff and a ring of little stars that
// fly out and fade, well under half a second.

#include "effects/Effect.h"
#include "engine/geom/Geometry.h"

namespace effects {

class Sparkle final : public Effect {
  public:
    static constexpr int kFrames = 10;
    // Nothing of it is drawn further than this from its centre.
    static constexpr double kReach = 54;

    // Centred on `at`, in the layer's coordinates.
    explicit Sparkle(engine::Point at);

    bool step() override;
    int frame() const { return frame_; }

  private:
    void place();

    engine::Point at_;
    int frame_ = 0;
};

} // namespace effects
