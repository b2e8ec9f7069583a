#include "platform/adsdk/BannerAds.h"

namespace adsdk {

BannerAds::BannerAds(const engine::Artwork& art, AdSdkConfig config, ads::DebugTrace& trace)
    : sdk_(std::move(config)) {
    auto created = ads::MAIN2_2::create(art, sdk_, trace);
    if (auto* why = std::get_if<std::string>(&created)) {
        error_ = std::move(*why);
        return;
    }
    host_ = std::move(std::get<std::unique_ptr<ads::MAIN2_2>>(created));
    host_->start();
}

BannerAds::~BannerAds() = default;

void BannerAds::attach(platform::Host& host) {
    host.addOverlay(sdk_.overlay());
    host.onWake([this] { sdk_.pump(); });
}

} // namespace adsdk
