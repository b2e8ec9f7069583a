#include "platform/common/FrameClock.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

FrameClock::FrameClock(double framesPerSecond, int maxCatchUp)
    : period_(1.0 / framesPerSecond), maxCatchUp_(maxCatchUp) {
    assert(framesPerSecond > 0 && maxCatchUp >= 1);
}

void FrameClock::start(double nowSeconds) {
    next_ = nowSeconds + period_;
    running_ = true;
}

int FrameClock::due(double nowSeconds) {
    if (!running_ || nowSeconds < next_)
        return 0;
    const double behind = std::floor((nowSeconds - next_) / period_) + 1;
    if (behind > maxCatchUp_) {
        next_ = nowSeconds + period_;
        return maxCatchUp_;
    }
    const int ticks = static_cast<int>(behind);
    next_ += ticks * period_;
    return ticks;
}

double FrameClock::untilNext(double nowSeconds) const {
    if (!running_)
        return 0;
    return std::max(0.0, next_ - nowSeconds);
}

} // namespace platform
