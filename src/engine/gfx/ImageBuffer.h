#pragma once
// An owned bitmap of premultiplied ARGB32 pixels (cairo's native format and
// SDL's ARGB8888), with a cairo surface drawing into it.

#include "engine/geom/Color.h"

#include <cstdint>
#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class ImageBuffer {
  public:
    ImageBuffer(int width, int height);
    ~ImageBuffer();
    ImageBuffer(ImageBuffer&&) noexcept;
    ImageBuffer& operator=(ImageBuffer&&) noexcept;

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const; // bytes per row
    const std::uint8_t* data() const;
    std::uint8_t* data();

    // Un-premultiplied colour of one pixel; (0, 0, 0, 0) outside the bitmap.
    Color pixel(int x, int y) const;

    // Writes a PNG; returns an error text, empty on success.
    std::string writePng(const std::string& path) const;

    cairo_surface_t* surface() const { return surface_; }

  private:
    int width_ = 0, height_ = 0;
    cairo_surface_t* surface_ = nullptr;
};

} // namespace engine
