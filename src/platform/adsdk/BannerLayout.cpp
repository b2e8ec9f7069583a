#include "platform/adsdk/BannerLayout.h"

#include <algorithm>
#include <cmath>

namespace platform::adsdk {

namespace {

int alignedStart(int space, int size, int align) {
    // align: 0 start, 1 centre, 2 end
    return align == 0 ? 0 : align == 1 ? (space - size) / 2 : space - size;
}

int alignIndex(ads::HorizontalAlignment h) {
    return h == ads::HorizontalAlignment::Left ? 0 : h == ads::HorizontalAlignment::Centre ? 1 : 2;
}

int alignIndex(ads::VerticalAlignment v) {
    return v == ads::VerticalAlignment::Top ? 0 : v == ads::VerticalAlignment::Centre ? 1 : 2;
}

} // namespace

int smartBannerHeightDp(double screenHeightDp) {
    if (screenHeightDp <= 400)
        return 32;
    if (screenHeightDp <= 720)
        return 50;
    return 90;
}

platform::DeviceRect bannerStrip(ads::BannerSize size, ads::HorizontalAlignment horizontal,
                                 ads::VerticalAlignment vertical, int deviceWidth, int deviceHeight,
                                 double density) {
    if (deviceWidth <= 0 || deviceHeight <= 0 || !(density > 0))
        return {};
    int w = deviceWidth;
    int h = 0;
    if (size == ads::BannerSize::Smart) {
        h = int(std::lround(smartBannerHeightDp(deviceHeight / density) * density));
    } else {
        w = int(std::lround(320 * density));
        h = int(std::lround(50 * density));
    }
    w = std::min(w, deviceWidth);
    h = std::min(h, deviceHeight);
    return {alignedStart(deviceWidth, w, alignIndex(horizontal)),
            alignedStart(deviceHeight, h, alignIndex(vertical)), w, h};
}

platform::DeviceRect creativeRect(const platform::DeviceRect& strip, int imageWidth,
                                  int imageHeight, ads::HorizontalAlignment horizontal) {
    if (strip.empty() || imageWidth <= 0 || imageHeight <= 0)
        return {};
    const double scale = std::min(double(strip.w) / imageWidth, double(strip.h) / imageHeight);
    const int w = std::max(1, int(std::lround(imageWidth * scale)));
    const int h = std::max(1, int(std::lround(imageHeight * scale)));
    return {strip.x + alignedStart(strip.w, w, alignIndex(horizontal)), strip.y + (strip.h - h) / 2,
            w, h};
}

} // namespace platform::adsdk
