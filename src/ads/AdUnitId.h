#pragma once
// The ad unit identifier of the app's banner, fixed at build time
// (COLOURING_AD_UNIT_ID, checked by CMake), and its shape: the network's
// prefix for app publishers, a 16-digit publisher number, a slash and a
// 10-digit unit number.

#include <string_view>

namespace ads {

inline constexpr std::string_view kAdUnitIdPrefix = "ca-app-pub-";

// The identifier this build was configured with.
std::string_view configuredAdUnitId();

bool isValidAdUnitId(std::string_view id);

} // namespace ads
