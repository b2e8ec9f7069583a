/*
 * Clamps a band to its bitmap and borrows the pixels.
 */
#include "engine/gfx/ImageRows.h"

#include <algorithm>

namespace engine {

// top_ must be initialised before rows_: with height 100, top 90 and rows 20, 10 rows remain.
ImageRows::ImageRows(ImageBuffer& image, int top, int rows)
    : width_(image.width()), top_(std::clamp(top, 0, image.height())),
      rows_(std::clamp(rows, 0, image.height() - top_)), stride_(image.stride()),
      data_(image.data()) {}

} // namespace engine
