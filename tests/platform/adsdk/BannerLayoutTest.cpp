#include "platform/adsdk/BannerLayout.h"

#include <gtest/gtest.h>

namespace platform::adsdk {
namespace {

using ads::BannerSize;
using ads::HorizontalAlignment;
using ads::VerticalAlignment;
using platform::DeviceRect;

TEST(BannerLayoutTest, SmartHeightFollowsScreenHeight) {
    const struct {
        double screenDp;
        int heightDp;
    } cases[] = {{320, 32}, {400, 32}, {400.5, 50}, {480, 50}, {720, 50}, {721, 90}, {1366, 90}};
    for (const auto& c : cases)
        EXPECT_EQ(smartBannerHeightDp(c.screenDp), c.heightDp) << c.screenDp;
}

TEST(BannerLayoutTest, SmartStripIsFullWidthAtTheBottomInDevicePixels) {
    // A 1280 x 800 phone at density 2 is 400 dp tall: 32 dp, 64 device pixels.
    EXPECT_EQ(bannerStrip(BannerSize::Smart, HorizontalAlignment::Centre, VerticalAlignment::Bottom,
                          1280, 800, 2),
              (DeviceRect{0, 736, 1280, 64}));
    EXPECT_EQ(bannerStrip(BannerSize::Smart, HorizontalAlignment::Centre, VerticalAlignment::Top,
                          640, 480, 1),
              (DeviceRect{0, 0, 640, 50}));
    EXPECT_EQ(bannerStrip(BannerSize::Standard, HorizontalAlignment::Centre,
                          VerticalAlignment::Bottom, 640, 480, 1),
              (DeviceRect{160, 430, 320, 50}));
    EXPECT_TRUE(bannerStrip(BannerSize::Smart, HorizontalAlignment::Centre,
                            VerticalAlignment::Bottom, 0, 480, 1)
                    .empty());
}

TEST(BannerLayoutTest, CreativeFitsTheStripCentredAndKeepsItsShape) {
    const DeviceRect strip{0, 736, 1280, 64};
    EXPECT_EQ(creativeRect(strip, 320, 50, HorizontalAlignment::Centre),
              (DeviceRect{435, 736, 410, 64}));
    // Wider than the strip: scaled down to its width, centred vertically.
    EXPECT_EQ(creativeRect({0, 430, 320, 50}, 640, 50, HorizontalAlignment::Centre),
              (DeviceRect{0, 442, 320, 25}));
    EXPECT_EQ(creativeRect(strip, 320, 64, HorizontalAlignment::Right),
              (DeviceRect{960, 736, 320, 64}));
}

} // namespace
} // namespace platform::adsdk
