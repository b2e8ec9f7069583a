#pragma once
// PNG files to and from ImageBuffers, with libpng. Decoding reads the size
// from the header and checks it against the caller's limits before any pixel
// memory is allocated, so a small file cannot ask for a huge bitmap; errors
// carry libpng's own reason.

#include "engine/base/Result.h"
#include "engine/gfx/ImageBuffer.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct PngLimits {
    int maxWidth = ImageBuffer::kMaxSide;
    int maxHeight = ImageBuffer::kMaxSide;
    // Bounds the memory (4 bytes a pixel) and the inflating a file can cause.
    std::int64_t maxPixels = std::int64_t{1} << 26;
};

struct PngError {
    enum class Kind : std::uint8_t {
        NotPng,   // no PNG signature
        NoHeader, // the signature without an IHDR chunk after it
        BadSize,  // zero, or beyond the limits; width and height say what
        Damaged,  // libpng could not read the rest
    };
    Kind kind = Kind::Damaged;
    std::uint32_t width = 0, height = 0; // from the header, once it was read
    // "not a PNG", "damaged PNG: IDAT: CRC error", ...
    std::string message;
};

// Premultiplied pixels of the image, whatever its colour type and depth
// (16-bit channels keep their high byte; no gamma is applied).
Result<ImageBuffer, PngError> decodePng(std::span<const std::uint8_t> bytes,
                                        const PngLimits& limits = {});

// An 8-bit RGBA file (RGB when every pixel is opaque) of the image.
Result<std::vector<std::uint8_t>> encodePng(const ImageBuffer& image);

} // namespace engine
