#pragma once
// The ad server's protocol as the SDK speaks it, on the desktop and in the
// browser alike: the addresses of its two requests, and the check of the ad
// unit before a banner is asked for.

#include "ads/AdClient.h"

#include <string>
#include <string_view>

namespace platform::adsdk {

// <server>/init
std::string initUrl(std::string_view server);
// <server>/banner?unit=<percent-encoded unit>&size=smart|standard
std::string bannerUrl(std::string_view server, std::string_view unitId, ads::BannerSize size);

// Why the ad unit identifier cannot be used; empty when it can.
std::string checkAdUnit(const std::string& unitId);

} // namespace platform::adsdk
