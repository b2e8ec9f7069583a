#pragma once
// The pixels of one exact colour inside a rectangle of a rendered image: how
// many there are, and the one lying deepest inside them. The artwork tests
// paint every area of a picture in a colour of its own and read back what a
// child would see of each.

#include "engine/geom/Color.h"
#include "engine/geom/Geometry.h"
#include "engine/gfx/ImageBuffer.h"

#include <optional>
#include <vector>

namespace artwork_test {

struct DeepestPixel {
    int x = 0, y = 0;     // device pixel
    double clearance = 0; // distance in pixels to the nearest pixel outside the patch
};

class ColorPatch {
  public:
    // Looks at the pixels of `image` whose centres lie in `device`; a pixel
    // belongs to the patch when it is opaque and exactly `colour`.
    ColorPatch(const engine::ImageBuffer& image, const engine::Rect& device, engine::Rgb24 color);

    int pixelCount() const { return count_; }

    // The patch pixel farthest from every pixel outside it (pixels beyond the
    // rectangle count as outside): where a finger is surest to land on the
    // patch. nullopt when the patch is empty.
    std::optional<DeepestPixel> deepestPixel() const;

  private:
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int count_ = 0;
    std::vector<bool> inPatch_; // row-major over the rectangle
};

} // namespace artwork_test
