#pragma once
// Steps of the headless driver that the benchmarks take to reach a screen,
// each giving the driver's error when it fails.

#include "engine/base/Result.h"
#include "platform/headless/HeadlessDriver.h"

#include <string_view>
#include <utility>

namespace benchsteps {

inline engine::Status settle(platform::headless::HeadlessDriver& d) {
    auto settled = d.settle();
    if (!settled)
        return std::move(settled).takeError();
    return {};
}

// Taps `name`, then lets the play it started reach its stop.
inline engine::Status tapAndSettle(platform::headless::HeadlessDriver& d, std::string_view name) {
    if (engine::Status tapped = d.tap(name); !tapped)
        return tapped;
    return settle(d);
}

} // namespace benchsteps
