#pragma once
// The events an advertising SDK reports, in the order the banner host
// subscribes to them, and the event value a handler receives.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace ads {

enum class AdEventKind {
    InitializationSucceeded,
    InitializationFailed,
    BannerShown,
    BannerFailedToShow,
    BannerLeftApplication,
    BannerOpened,
    BannerClosed,
    InterstitialShown,
    InterstitialFailedToShow,
    InterstitialCached,
    InterstitialFailedToCache,
    InterstitialLeftApplication,
    InterstitialOpened,
    InterstitialClosed,
};

inline constexpr std::size_t kAdEventKindCount = 14;

// Every kind, in subscription order.
inline constexpr std::array<AdEventKind, kAdEventKindCount> kAllAdEventKinds = {
    AdEventKind::InitializationSucceeded,
    AdEventKind::InitializationFailed,
    AdEventKind::BannerShown,
    AdEventKind::BannerFailedToShow,
    AdEventKind::BannerLeftApplication,
    AdEventKind::BannerOpened,
    AdEventKind::BannerClosed,
    AdEventKind::InterstitialShown,
    AdEventKind::InterstitialFailedToShow,
    AdEventKind::InterstitialCached,
    AdEventKind::InterstitialFailedToCache,
    AdEventKind::InterstitialLeftApplication,
    AdEventKind::InterstitialOpened,
    AdEventKind::InterstitialClosed,
};

// The type text an event of this kind carries, e.g. "banner_shown".
std::string_view adEventTypeText(AdEventKind kind);

struct AdEvent {
    AdEventKind kind = AdEventKind::InitializationSucceeded;
    std::string type; // adEventTypeText(kind)
    std::string data; // what happened, or why it failed; may be empty

    static AdEvent make(AdEventKind kind, std::string data) {
        return {kind, std::string(adEventTypeText(kind)), std::move(data)};
    }
};

} // namespace ads
