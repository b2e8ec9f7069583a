#include "ads/AdUnitId.h"

#include <algorithm>

namespace ads {

namespace {

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string_view configuredAdUnitId() {
#ifdef COLOURING_AD_UNIT_ID
    return COLOURING_AD_UNIT_ID;
#else
    // The network's published test unit for banners: serves test ads only.
    return "ca-app-pub-3940256099942544/6300978111";
#endif
}

bool isValidAdUnitId(std::string_view id) {
    constexpr std::size_t kPublisherDigits = 16;
    constexpr std::size_t kUnitDigits = 10;
    if (id.size() != kAdUnitIdPrefix.size() + kPublisherDigits + 1 + kUnitDigits ||
        !id.starts_with(kAdUnitIdPrefix))
        return false;
    id.remove_prefix(kAdUnitIdPrefix.size());
    return allDigits(id.substr(0, kPublisherDigits)) && id[kPublisherDigits] == '/' &&
           allDigits(id.substr(kPublisherDigits + 1));
}

} // namespace ads
