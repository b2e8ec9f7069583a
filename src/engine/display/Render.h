#pragma once
// Drawing a display tree through a Renderer, and sampling one object alone.

#include "engine/display/DisplayObject.h"
#include "engine/gfx/ImageBuffer.h"
#include "engine/gfx/Renderer.h"

namespace engine {

// Draws obj with its own transform, opacity and colour transform applied on
// top of the parent's (parentToDevice, parentCt). Invisible objects draw
// nothing. Once a tree has been drawn, drawing it again with the same
// arguments must only read it (caches filled while drawing stay as they
// are): a large repaint draws one tree in bands on several threads at once.
void renderObject(const DisplayObject& obj, Renderer& renderer, const Affine& parentToDevice,
                  const ColorTransform& parentCt = {});

// Renders obj alone in its own local coordinates, without its own placement,
// opacity or colour transform, over opaque white, into a width x height
// bitmap: local point (x, y) falls on bitmap pixel (x, y).
ImageBuffer renderAlone(const DisplayObject& obj, int width, int height);

// The pixel that renderAlone(obj, width, height) would hold at (x, y),
// computed by rendering only the rows around it. The caller checks that
// (x, y) is inside width x height.
Color renderAlonePixel(const DisplayObject& obj, int x, int y, int width, int height);

// The same, sampling the object at its own size: its width and height in
// its parent's coordinates, fractions dropped.
Color renderAlonePixel(const DisplayObject& obj, int x, int y);

} // namespace engine
