#include "platform/adsdk/CreativeHeader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace platform::adsdk {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, IHDR length and type, width, height.
constexpr std::size_t kHeaderBytes = 24;

std::uint32_t readBigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

} // namespace

engine::Result<CreativeSize> checkCreativeHeader(std::span<const std::uint8_t> bytes,
                                                 const CreativeLimits& limits) {
    if (bytes.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
        return engine::Error{"the creative is not a PNG image"};
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return engine::Error{"the creative's PNG header is missing"};
    const std::uint32_t width = readBigEndian(bytes.data() + 16);
    const std::uint32_t height = readBigEndian(bytes.data() + 20);
    if (width == 0 || height == 0 || width > std::uint32_t(std::max(limits.maxWidth, 0)) ||
        height > std::uint32_t(std::max(limits.maxHeight, 0)))
        return engine::Error{"the creative is " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels; at most " +
                             std::to_string(limits.maxWidth) + " x " +
                             std::to_string(limits.maxHeight) + " are shown"};
    return CreativeSize{int(width), int(height)};
}

} // namespace platform::adsdk
