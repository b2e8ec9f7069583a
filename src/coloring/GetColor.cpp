#include "coloring/GetColor.h"

#include "coloring/ColorText.h"
#include "engine/display/Render.h"
#include "engine/gfx/ImageBuffer.h"

#include <climits>
#include <cmath>

namespace coloring {

namespace {

// The size in whole pixels, or 0 when it is below one pixel or beyond `max`
// (or not finite).
int wholePixels(double size, double max) {
    if (!std::isfinite(size) || size < 1 || size > max)
        return 0;
    return static_cast<int>(size);
}

} // namespace

std::optional<std::string> GetColor(const engine::DisplayObject& obj, engine::Point stagePointer) {
    // Only a strip of rows as wide as the object is ever rendered, so only
    // the width is bound by the widest bitmap; the height need only be a
    // pixel count.
    const int w = wholePixels(obj.width(), engine::ImageBuffer::kMaxSide);
    const int h = wholePixels(obj.height(), INT_MAX);
    if (w == 0 || h == 0)
        return std::nullopt;

    // Truncated toward zero, so a point less than a pixel left of or above
    // the origin falls on column or row 0. Compared as reals first: a far
    // point must not overflow the conversion.
    const engine::Point local = obj.stageToLocal(stagePointer);
    const double x = std::trunc(local.x), y = std::trunc(local.y);
    if (!(x >= 0 && x < w && y >= 0 && y < h))
        return toColorText(0);

    // Only the rows around the pixel are rendered, never a whole W x H
    // bitmap; the pixel is the one the whole render would hold.
    const engine::Color c =
        engine::renderAlonePixel(obj, static_cast<int>(x), static_cast<int>(y), w, h);
    return toColorText(c.rgb24());
}

} // namespace coloring
