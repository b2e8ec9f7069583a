#pragma once
// The ad server's answer to a banner request: lines "key=value", of which
// "image" (the creative's address) and "click" (the advertiser's page) are
// required. Unknown keys are ignored, so the server may add some, up to 100
// lines in all.

#include <string>
#include <string_view>
#include <variant>

namespace platform::adsdk {

struct BannerAnswer {
    std::string image;
    std::string click;
};

// The answer, or why it cannot be used.
std::variant<BannerAnswer, std::string> parseBannerAnswer(std::string_view text);

} // namespace platform::adsdk
