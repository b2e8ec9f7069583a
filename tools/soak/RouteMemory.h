#pragma once
// What a soak has learnt about where the controls lead: after each tap aimed
// at a control it notes the frame that followed, and it counts how often each
// screen has been arrived at. Exploring then picks a control of the current
// screen that leads to the screen seen least (or one never tried), so a long
// run reaches the deep menu pages and their pictures instead of circling
// near the home menu. Learnt from the app's behaviour, not from a table.

#include "soak/SoakRandom.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace soak {

class RouteMemory {
  public:
    explicit RouteMemory(int frameCount) : arrivals_(std::size_t(frameCount) + 1) {}

    // The frame the app is on before the next event.
    void observe(int frame, bool stopped);
    // A tap was aimed at `name` on `frame`; the next observe() says where it led.
    void tapped(int frame, const std::string& name) { pending_ = {frame, name}; }

    // Among `names` of `frame`, one untried or leading to the screen arrived
    // at least often; nothing when every one stays on the frame.
    std::optional<std::size_t> explore(int frame, const std::vector<std::string>& names,
                                       SoakRandom& random) const;

  private:
    std::map<std::pair<int, std::string>, int> leadsTo_;
    std::vector<long long> arrivals_; // index frame
    std::optional<std::pair<int, std::string>> pending_;
    int lastFrame_ = 0;
};

} // namespace soak
