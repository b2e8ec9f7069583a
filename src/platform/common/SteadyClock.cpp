#include "platform/common/SteadyClock.h"

#include <chrono>

namespace platform {

double steadySeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

} // namespace platform
