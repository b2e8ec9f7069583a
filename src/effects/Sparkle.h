#pragma once
// A sparkle where a fill lands, as big as the area filled: a ring that
// swells out and a ring of stars that fly out, twinkle and fade, about two
// thirds of a second. Every part is white edged in dark ink, or coloured
// edged in ink and haloed in white, so it shows on any fill colour.

#include "effects/Effect.h"
#include "engine/geom/Geometry.h"
#include "engine/gfx/PreparedForm.h"

#include <array>
#include <memory>

namespace effects {

// The stars' looks, one for each of their colours, prepared once
// (engine/gfx/PreparedForm.h) and shared by every sparkle given them: a
// sparkle's stars are then composited rather than stroked, which is most
// of what its first frame costs. Without them a sparkle draws its paths.
class SparkleStars {
  public:
    static constexpr std::size_t kColors = 4;
    SparkleStars();
    const std::shared_ptr<const engine::PreparedForm>& star(std::size_t i) const {
        return stars_[i % kColors];
    }

  private:
    std::array<std::shared_ptr<const engine::PreparedForm>, kColors> stars_;
};

class Sparkle final : public Effect {
  public:
    // 16 frames at the artwork's 24 a second.
    static constexpr int kFrames = 16;
    // How far it reaches from its centre, whatever the area: a small spot
    // still gets a sparkle a child sees, a big one no more than a fist.
    static constexpr double kMinReach = 56;
    static constexpr double kMaxReach = 120;

    // How far a sparkle for an area with these bounds reaches: nothing of it
    // is drawn further than this from its centre.
    static double reachFor(const engine::Rect& area);

    // Where the tap `at` filled the area with bounds `area`, in the layer's
    // coordinates. Held inside `room` unless it is empty: the reach shrinks
    // towards the room's edge, down to kMinReach, and then the centre moves
    // in. Its stars are drawn from `stars` when given.
    Sparkle(engine::Point at, const engine::Rect& area, const engine::Rect& room = {},
            const SparkleStars* stars = nullptr);

    bool step() override;
    int frame() const { return frame_; }
    engine::Point centre() const { return at_; }
    double reach() const { return reach_; }

  private:
    void place();

    engine::Point at_;
    double reach_;
    int frame_ = 0;
};

} // namespace effects
