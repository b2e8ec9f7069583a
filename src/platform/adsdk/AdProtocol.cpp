#include "platform/adsdk/AdProtocol.h"

#include "ads/AdUnitId.h"
#include "platform/adsdk/UrlPolicy.h"

namespace platform::adsdk {

namespace {

std::string_view trimTrailingSlash(std::string_view url) {
    while (url.ends_with('/'))
        url.remove_suffix(1);
    return url;
}

} // namespace

std::string initUrl(std::string_view server) {
    return std::string(trimTrailingSlash(server)) + "/init";
}

std::string bannerUrl(std::string_view server, std::string_view unitId, ads::BannerSize size) {
    return std::string(trimTrailingSlash(server)) + "/banner?unit=" + percentEncode(unitId) +
           "&size=" + (size == ads::BannerSize::Smart ? "smart" : "standard");
}

std::string checkAdUnit(const std::string& unitId) {
    if (ads::isValidAdUnitId(unitId))
        return {};
    return "the ad unit identifier \"" + unitId.substr(0, 80) +
           "\" is not of the form ca-app-pub-<16 digits>/<10 digits>";
}

} // namespace platform::adsdk
