#pragma once
// The narrow drawing interface the display tree renders through. The cairo
// backend implements it today; a browser canvas backend can implement it
// later without the display tree changing.
//
// Paints arrive with every colour transform already applied, and the
// transform maps the path's coordinates to device pixels.

#include "engine/gfx/Paint.h"
#include "engine/gfx/Path.h"

namespace engine {

class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual void setTransform(const Affine& toDevice) = 0;
    virtual void fillPath(const Path& path, const Paint& paint, FillRule rule) = 0;
    virtual void strokePath(const Path& path, const Paint& paint, const StrokeStyle& style) = 0;

    // Restrict drawing to a device-pixel rectangle until popClip().
    virtual void pushClip(const Rect& device) = 0;
    virtual void popClip() = 0;

    // Fill a device-pixel rectangle with a solid colour, ignoring the
    // transform and replacing what was there (used to clear the background).
    virtual void clear(const Rect& device, Color color) = 0;
};

} // namespace engine
