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

void renderAloneInto(const DisplayObject& obj, ImageBuffer& buffer, const Rect& clip) {
    CairoRenderer renderer(buffer);
    renderer.pushClip(clip);
    renderer.clear({0, 0, double(buffer.width()), double(buffer.height())}, kWhite);
    obj.renderContent(renderer, {}, {});
    renderer.popClip();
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
    renderAloneInto(obj, buffer, {0, 0, double(width), double(height)});
    return buffer;
}

Color renderAlonePixel(const DisplayObject& obj, int x, int y, int width, int height) {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {0, 0, 0, 0};
    // cairo's coverage of a pixel depends on more than the pixel: a row where
    // an edge starts or ends (a clip edge cuts it, say) is sampled rather
    // than computed exactly, and a clip at the side splits the edges it
    // crosses. So the drawing keeps its place in a bitmap as wide as the
    // whole one and is clipped to the row above and below the pixel, which
    // leaves that row as the whole render has it. Rows below are not made;
    // rows above are allocated but never written, which costs no memory.
    const int top = std::max(0, y - 1), bottom = std::min(height, y + 2);
    ImageBuffer buffer(width, bottom);
    renderAloneInto(obj, buffer, {0, double(top), double(width), double(bottom - top)});
    return buffer.pixel(x, y);
}

Color renderAlonePixel(const DisplayObject& obj, int x, int y) {
    return renderAlonePixel(obj, x, y, static_cast<int>(obj.width()),
                            static_cast<int>(obj.height()));
}

} // namespace engine
