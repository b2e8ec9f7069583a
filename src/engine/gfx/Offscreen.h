#pragma once
// A bitmap of the backend's own that is drawn and then read one pixel at a
// time, never shown: sampling an object's colour renders it alone here. A
// browser backend keeps it as an OffscreenCanvas and reads the pixel with
// getImageData.

#include "engine/geom/Color.h"
#include "engine/gfx/Renderer.h"

namespace engine {

class OffscreenTarget {
  public:
    virtual ~OffscreenTarget() = default;

    // Its size; 0 x 0 when the bitmap could not be made (it then reads
    // transparent everywhere).
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Draws into the bitmap, which starts transparent.
    virtual Renderer& renderer() = 0;

    // The un-premultiplied colour at (x, y) of what was drawn so far;
    // (0, 0, 0, 0) outside the bitmap.
    virtual Color pixel(int x, int y) = 0;
};

} // namespace engine
