#include "platform/adsdk/ParentalGate.h"

#include <algorithm>

namespace adsdk {

void ParentalGate::press(double now) {
    holding_ = true;
    pressedAt_ = now;
}

double ParentalGate::progress(double now) const {
    if (!holding_)
        return 0;
    return std::clamp((now - pressedAt_) / kHoldSeconds, 0.0, 1.0);
}

bool ParentalGate::completes(double now) {
    if (!holding_ || now - pressedAt_ < kHoldSeconds)
        return false;
    holding_ = false;
    return true;
}

} // namespace adsdk
