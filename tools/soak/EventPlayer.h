#pragma once
// Hands soak events to the host as a platform's loop would, on a clock of its
// own that only the events advance.

#include "platform/common/DeviceRect.h"
#include "soak/SoakEvent.h"

#include <optional>

namespace platform {
class Host;
}

namespace soak {

// What one event did that the checks look at.
struct Played {
    std::optional<platform::DeviceRect> painted; // Paint: the rectangle returned
    bool settleRanOut = false;                   // Settle: the root still played after the limit
};

class EventPlayer {
  public:
    // Most ticks a Settle runs before it counts playback as running away.
    static constexpr int kSettleTickLimit = 2000;

    explicit EventPlayer(platform::Host& host) : host_(host) {}

    Played play(const SoakEvent& event);

    double now() const { return now_; }
    long long ticksRun() const { return ticks_; }

  private:
    platform::Host& host_;
    double now_ = 0;
    long long ticks_ = 0;
};

} // namespace soak
