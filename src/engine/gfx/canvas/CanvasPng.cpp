// PNG files in the browser build, which has no libpng: the browser decodes
// pixels itself (createImageBitmap), so here only the header is read, for
// the size checks every decode makes first; encoding is not offered.

#include "engine/gfx/PngCodec.h"

#include <array>

namespace engine {

namespace {

std::uint32_t bigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

} // namespace

Result<ImageBuffer, PngError> decodePng(std::span<const std::uint8_t> bytes,
                                        const PngLimits& limits) {
    constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                        '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
        return PngError{PngError::Kind::NotPng, 0, 0, "not a PNG"};
    if (bytes.size() < 24 || bigEndian(bytes.data() + 12) != 0x49484452) // "IHDR"
        return PngError{PngError::Kind::NoHeader, 0, 0, "PNG without an IHDR header"};
    const std::uint32_t w = bigEndian(bytes.data() + 16), h = bigEndian(bytes.data() + 20);
    if (w == 0 || h == 0 || w > std::uint32_t(limits.maxWidth) ||
        h > std::uint32_t(limits.maxHeight) || std::int64_t(w) * h > limits.maxPixels)
        return PngError{PngError::Kind::BadSize, w, h,
                        "PNG of " + std::to_string(w) + "x" + std::to_string(h) +
                            " pixels is beyond the limits"};
    return PngError{PngError::Kind::Damaged, w, h,
                    "damaged PNG: its pixels are decoded by the browser in this build"};
}

Result<std::vector<std::uint8_t>> encodePng(const ImageBuffer&) {
    return Error{"PNG files are not written in the browser build"};
}

} // namespace engine
