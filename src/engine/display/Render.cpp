#include "engine/display/Render.h"

#include "engine/gfx/CairoRenderer.h"

#include <algorithm>

namespace engine {

namespace {

constexpr Color kWhite{255, 255, 255, 255};

// Whether every pixel drawn under this transform comes out fully transparent.
bool invisibleUnder(const ColorTransform& ct) {
    return ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0;
}

// Renders obj alone over white with its local point (x, y) on buffer pixel
// (x, y - top): the buffer holds rows from `top` down of the whole bitmap.
void renderAloneInto(const DisplayObject& obj, ImageBuffer& buffer, int top) {
    CairoRenderer renderer(buffer);
    renderer.clear({0, 0, double(buffer.width()), double(buffer.height())}, kWhite);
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
    renderAloneInto(obj, buffer, 0);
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
    const int top = std::max(0, y - 1), bottom = std::min(height, y + 2);
    ImageBuffer buffer(width, bottom - top);
    renderAloneInto(obj, buffer, top);
    return buffer.pixel(x, y - top);
}

Color renderAlonePixel(const DisplayObject& obj, int x, int y) {
    return renderAlonePixel(obj, x, y, static_cast<int>(obj.width()),
                            static_cast<int>(obj.height()));
}

} // namespace engine
