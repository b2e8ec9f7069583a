#pragma once
// A band of whole rows of an ImageBuffer that one thread can draw while
// other threads draw other bands of the same buffer. Draw it through a
// renderer made on it (makeRenderer in RenderBackend.h): that renderer is
// clipped to the band for good, and addresses pixels in the whole buffer's
// coordinates, so drawing at (x, y) lands on the buffer's pixel (x, y).

#include "engine/gfx/ImageBuffer.h"

namespace engine {

class ImageRows {
  public:
    // Rows [top, top + rows) of image, clamped to it. The image must outlive
    // this and every renderer made on it.
    ImageRows(ImageBuffer& image, int top, int rows);

    int width() const { return width_; }
    int top() const { return top_; }
    int rows() const { return rows_; }
    int stride() const { return stride_; }
    // The buffer's first row: only the band's own rows may be written.
    std::uint8_t* data() const { return data_; }

  private:
    int width_ = 0, top_ = 0, rows_ = 0, stride_ = 0;
    std::uint8_t* data_ = nullptr;
};

} // namespace engine
