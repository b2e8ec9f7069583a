#pragma once
// A band of whole rows of an ImageBuffer that one thread can draw while
// other threads draw other bands of the same buffer. Draw it through a
// CairoRenderer made on it: that renderer is clipped to the band for good,
// and addresses pixels in the whole buffer's coordinates, so drawing at
// (x, y) lands on the buffer's pixel (x, y).

#include "engine/gfx/ImageBuffer.h"

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class ImageRows {
  public:
    // Rows [top, top + rows) of image, clamped to it. Made on the thread that
    // owns the image (it flushes the image's own surface); the image must
    // outlive this and must not be drawn through its own surface meanwhile.
    ImageRows(ImageBuffer& image, int top, int rows);
    ~ImageRows();
    ImageRows(const ImageRows&) = delete;
    ImageRows& operator=(const ImageRows&) = delete;

    int width() const { return width_; }
    int top() const { return top_; }
    int rows() const { return rows_; }
    // Spans the buffer's rows from the first down to the band's last; only
    // the band's own rows may be drawn.
    cairo_surface_t* surface() const { return surface_; }

  private:
    int width_ = 0, top_ = 0, rows_ = 0;
    cairo_surface_t* surface_ = nullptr;
};

} // namespace engine
