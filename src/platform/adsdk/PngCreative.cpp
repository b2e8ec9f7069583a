#include "platform/adsdk/PngCreative.h"

#include <algorithm>
#include <cairo.h>
#include <cstring>
#include <memory>

namespace adsdk {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, IHDR length and type, width, height.
constexpr std::size_t kHeaderBytes = 8 + 8 + 8;

std::uint32_t readBigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

cairo_status_t readChunk(void* closure, unsigned char* data, unsigned int length) {
    auto& r = *static_cast<Reader*>(closure);
    if (length > r.bytes.size() - r.pos)
        return CAIRO_STATUS_READ_ERROR; // truncated: never reads past the end
    std::memcpy(data, r.bytes.data() + r.pos, length);
    r.pos += length;
    return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

} // namespace

std::variant<engine::ImageBuffer, std::string>
decodePngCreative(std::span<const std::uint8_t> bytes, const CreativeLimits& limits) {
    if (bytes.size() < kHeaderBytes ||
        !std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin()))
        return std::string("the creative is not a PNG image");
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return std::string("the creative's PNG header is missing");
    const std::uint32_t width = readBigEndian(bytes.data() + 16);
    const std::uint32_t height = readBigEndian(bytes.data() + 20);
    if (width == 0 || height == 0 || width > std::uint32_t(limits.maxWidth) ||
        height > std::uint32_t(limits.maxHeight))
        return "the creative is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels; at most " + std::to_string(limits.maxWidth) + " x " +
               std::to_string(limits.maxHeight) + " are shown";

    Reader reader{bytes, 0};
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> decoded(
        cairo_image_surface_create_from_png_stream(readChunk, &reader));
    if (const cairo_status_t status = cairo_surface_status(decoded.get());
        status != CAIRO_STATUS_SUCCESS)
        return std::string("the creative is a damaged PNG: ") + cairo_status_to_string(status);
    if (cairo_image_surface_get_width(decoded.get()) != static_cast<int>(width) ||
        cairo_image_surface_get_height(decoded.get()) != static_cast<int>(height))
        return std::string("the creative's PNG decodes to another size than its header says");

    // Painted rather than copied, so whatever pixel format cairo chose for
    // the file ends up as premultiplied ARGB32.
    engine::ImageBuffer image{static_cast<int>(width), static_cast<int>(height)};
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(image.surface()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), decoded.get(), 0, 0);
    cairo_paint(cr.get());
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
        return std::string("the creative cannot be drawn: ") +
               cairo_status_to_string(cairo_status(cr.get()));
    cr.reset();
    cairo_surface_flush(image.surface());
    return image;
}

} // namespace adsdk
