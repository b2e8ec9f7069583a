#pragma once
// A renderer that draws nothing and says bitmaps were drawn. Rendering a tree
// through it runs every object's rendering work except the pixels: caches
// that objects fill while rendering (a drawing board's stroke bitmap) come up
// to date, so a following real render only reads them.

#include "engine/gfx/Renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
  public:
    void setTransform(const Affine&) override {}
    void fillPath(const Path&, const Paint&, FillRule) override {}
    void strokePath(const Path&, const Paint&, const StrokeStyle&) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void clear(const Rect&, Color) override {}
    bool drawImage(const ImageBuffer&, int, int) override { return true; }
};

} // namespace engine
