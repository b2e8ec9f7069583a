#include "support/AdsTestSupport.h"

#include "engine/gfx/PngCodec.h"
#include "engine/gfx/RenderBackend.h"

#include <gtest/gtest.h>

namespace adstest {

std::string solidPng(int width, int height, engine::Rgb24 color) {
    engine::ImageBuffer image(width, height);
    engine::makeRenderer(image)->clear({0, 0, double(width), double(height)},
                                       engine::Color::fromRgb24(color));
    const engine::Result<std::vector<std::uint8_t>> png = engine::encodePng(image);
    EXPECT_TRUE(png.ok()) << png.error().message;
    return png ? std::string(png->begin(), png->end()) : std::string();
}

platform::adsdk::AdSdkConfig testConfig(std::string serverUrl) {
    platform::adsdk::AdSdkConfig config;
    config.serverUrl = std::move(serverUrl);
    config.fetch.connectTimeout = std::chrono::milliseconds(500);
    config.fetch.totalTimeout = std::chrono::milliseconds(2500);
    return config;
}

} // namespace adstest
