#pragma once
// The reward when a picture is done: confetti flutters down over the
// picture while big stars spin out of its middle. Well under two seconds.

#include "effects/Effect.h"
#include "engine/geom/Geometry.h"

#include <cstdint>
#include <vector>

namespace effects {

class Confetti final : public Effect {
  public:
    static constexpr int kFrames = 40;
    static constexpr int kPieces = 56;
    static constexpr int kStars = 8;

    // Over `area`, in the layer's coordinates. The same seed gives the same
    // shower.
    explicit Confetti(const engine::Rect& area, std::uint32_t seed = 1);

    bool step() override;
    int frame() const { return frame_; }

  private:
    struct Piece {
        engine::Point at, velocity;
        double angle = 0, spin = 0, sway = 0;
    };

    void place();

    engine::Rect area_;
    std::vector<Piece> pieces_;
    int frame_ = 0;
};

} // namespace effects
