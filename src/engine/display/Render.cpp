#include "engine/display/Render.h"

#include "engine/gfx/RenderBackend.h"

#include <algorithm>

namespace engine {

namespace {

constexpr Color kWhite{255, 255, 255, 255};

// Whether every pixel drawn under this transform comes out fully transparent.
bool invisibleUnder(const ColorTransform& ct) {
    return ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0;
}

// Renders obj alone over white into a width x rows target with its local
// point (x, y) on target pixel (x, y - top): the target holds rows from `top`
// down of the whole bitmap.
void renderAloneInto(const DisplayObject& obj, Renderer& renderer, int width, int rows, int top) {
    renderer.clear({0, 0, double(width), double(rows)}, kWhite);
    obj.renderContent(renderer, Affine::translation(0, -top), {});
}

} // namespace

void renderObject(const DisplayObject& obj, Renderer& renderer, const Affine& parentToDevice,
                  const ColorTransform& parentCt) {
    if (!obj.visible())
        return;
    // The object's own colour transform (its opacity included) applies first,
    // then everything its ancestors apply.
    const ColorTransform ct = parentCt.concat(obj.colorTransform());
    if (invisibleUnder(ct))
        return;
    obj.renderContent(renderer, parentToDevice * obj.transform(), ct);
}

ImageBuffer renderAlone(const DisplayObject& obj, int width, int height) {
    ImageBuffer buffer(width, height);
    renderAloneInto(obj, *makeRenderer(buffer), buffer.width(), buffer.height(), 0);
    return buffer;
}

Color renderAlonePixel(const DisplayObject& obj, int x, int y, int width, int height) {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {0, 0, 0, 0};
    // cairo's coverage of a pixel depends on more than the pixel: a row where
    // an edge starts or ends (a bitmap edge cuts it, say) is sampled rather
    // than computed exactly, and a cut at the side splits the edges it
    // crosses. So the drawing keeps its place in a strip as wide as the whole
    // bitmap, holding the row above and the row below the pixel too, which
    // leaves the pixel's row as the whole render has it.
    // Written so that y + 2 cannot overflow for the tallest objects.
    const int top = std::max(0, y - 1), bottom = y < height - 2 ? y + 2 : height;
    const std::unique_ptr<OffscreenTarget> strip = makeOffscreen(width, bottom - top);
    renderAloneInto(obj, strip->renderer(), strip->width(), strip->height(), top);
    return strip->pixel(x, y - top);
}

Color renderAlonePixel(const DisplayObject& obj, int x, int y) {
    return renderAlonePixel(obj, x, y, static_cast<int>(obj.width()),
                            static_cast<int>(obj.height()));
}

} // namespace engine
