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

class ImageBuffer;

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

    // Composites a bitmap of premultiplied pixels over what is there, its top
    // left pixel on device pixel (x, y), ignoring the transform and honouring
    // the clip. Lets a layer that keeps its own device-resolution cache (a
    // drawing board's strokes) show it without replaying its paths. Returns
    // false when the backend cannot draw bitmaps; the caller then draws its
    // paths instead.
    virtual bool drawImage(const ImageBuffer& image, int x, int y) {
        (void)image;
        (void)x;
        (void)y;
        return false;
    }
};

} // namespace engine
