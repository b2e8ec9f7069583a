#pragma once
// Where the banner sits on the device: its strip (full width for a smart
// banner, 320 x 50 device-independent pixels for a standard one) at the
// requested alignment, and the creative fitted and aligned inside it.

#include "ads/AdClient.h"
#include "platform/common/DeviceRect.h"

namespace platform::adsdk {

// The smart banner's height for a screen this tall, both in
// device-independent pixels: 32 up to 400, 50 up to 720, 90 above.
int smartBannerHeightDp(double screenHeightDp);

// `density` is device pixels per device-independent pixel.
platform::DeviceRect bannerStrip(ads::BannerSize size, ads::HorizontalAlignment horizontal,
                                 ads::VerticalAlignment vertical, int deviceWidth, int deviceHeight,
                                 double density);

// The creative scaled to fit the strip (never cropped, aspect kept) and
// aligned in it; centred vertically.
platform::DeviceRect creativeRect(const platform::DeviceRect& strip, int imageWidth,
                                  int imageHeight, ads::HorizontalAlignment horizontal);

} // namespace platform::adsdk
