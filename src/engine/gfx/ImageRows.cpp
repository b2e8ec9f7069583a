#include "engine/gfx/ImageRows.h"

#include <algorithm>
#include <cairo.h>

namespace engine {

ImageRows::ImageRows(ImageBuffer& image, int top, int rows)
    : width_(image.width()), top_(std::clamp(top, 0, image.height())),
      rows_(std::clamp(rows, 0, image.height() - top_)) {
    // Taking the data flushes the image's own surface and marks it dirty, so
    // it rereads memory once the bands are drawn.
    std::uint8_t* data = image.data();
    // The surface starts at the buffer's first row rather than the band's:
    // with the same origin, cairo and pixman place and round every pixel as
    // they would drawing the whole buffer. (Shifting the origin to the band
    // changes how gradients round.)
    if (data && rows_ > 0)
        surface_ = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width_,
                                                       top_ + rows_, image.stride());
    else
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
}

ImageRows::~ImageRows() {
    // Finished, the surface can no longer reach the buffer's memory, even
    // through a cairo context that outlives this.
    cairo_surface_flush(surface_);
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
}

} // namespace engine
