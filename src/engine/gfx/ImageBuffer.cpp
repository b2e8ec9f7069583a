#include "engine/gfx/ImageBuffer.h"

#include <algorithm>
#include <cairo.h>
#include <cstring>
#include <utility>

namespace engine {

ImageBuffer::ImageBuffer(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)) {
    // An impossible size leaves cairo's inert error surface: drawing into it
    // does nothing and the buffer reads as empty.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        width_ = height_ = 0;
}

ImageBuffer::~ImageBuffer() {
    if (surface_)
        cairo_surface_destroy(surface_);
}

ImageBuffer::ImageBuffer(ImageBuffer&& o) noexcept
    : width_(std::exchange(o.width_, 0)), height_(std::exchange(o.height_, 0)),
      surface_(std::exchange(o.surface_, nullptr)) {}

ImageBuffer& ImageBuffer::operator=(ImageBuffer&& o) noexcept {
    std::swap(width_, o.width_);
    std::swap(height_, o.height_);
    std::swap(surface_, o.surface_);
    return *this;
}

int ImageBuffer::stride() const {
    return surface_ && width_ > 0 ? cairo_image_surface_get_stride(surface_) : 0;
}

const std::uint8_t* ImageBuffer::data() const {
    if (!surface_ || width_ == 0)
        return nullptr;
    // Pending cairo drawing must land in memory before anyone reads it.
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

std::uint8_t* ImageBuffer::data() {
    if (!surface_ || width_ == 0)
        return nullptr;
    cairo_surface_flush(surface_);
    // The caller may write: cairo must not trust any cached copy afterwards.
    cairo_surface_mark_dirty(surface_);
    return cairo_image_surface_get_data(surface_);
}

Color ImageBuffer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {0, 0, 0, 0};
    const std::uint8_t* row = data() + static_cast<std::ptrdiff_t>(y) * stride();
    std::uint32_t argb;
    std::memcpy(&argb, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    const unsigned a = argb >> 24;
    if (a == 0)
        return {0, 0, 0, 0};
    auto unpremultiply = [a](unsigned c) {
        return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a));
    };
    return {unpremultiply((argb >> 16) & 0xFF), unpremultiply((argb >> 8) & 0xFF),
            unpremultiply(argb & 0xFF), static_cast<std::uint8_t>(a)};
}

std::string ImageBuffer::writePng(const std::string& path) const {
    if (!surface_ || width_ == 0 || height_ == 0)
        return "cannot write PNG '" + path + "': the image is empty";
    const cairo_status_t st = cairo_surface_write_to_png(surface_, path.c_str());
    if (st != CAIRO_STATUS_SUCCESS)
        return "cannot write PNG '" + path + "': " + cairo_status_to_string(st);
    return {};
}

} // namespace engine
