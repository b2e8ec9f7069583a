#include "ads/AdEvent.h"

namespace ads {

std::string_view adEventTypeText(AdEventKind kind) {
    switch (kind) {
    case AdEventKind::InitializationSucceeded:
        return "initialization_succeeded";
    case AdEventKind::InitializationFailed:
        return "initialization_failed";
    case AdEventKind::BannerShown:
        return "banner_shown";
    case AdEventKind::BannerFailedToShow:
        return "banner_failed_to_show";
    case AdEventKind::BannerLeftApplication:
        return "banner_left_application";
    case AdEventKind::BannerOpened:
        return "banner_opened";
    case AdEventKind::BannerClosed:
        return "banner_closed";
    case AdEventKind::InterstitialShown:
        return "interstitial_shown";
    case AdEventKind::InterstitialFailedToShow:
        return "interstitial_failed_to_show";
    case AdEventKind::InterstitialCached:
        return "interstitial_cached";
    case AdEventKind::InterstitialFailedToCache:
        return "interstitial_failed_to_cache";
    case AdEventKind::InterstitialLeftApplication:
        return "interstitial_left_application";
    case AdEventKind::InterstitialOpened:
        return "interstitial_opened";
    case AdEventKind::InterstitialClosed:
        return "interstitial_closed";
    }
    return "unknown_event";
}

} // namespace ads
