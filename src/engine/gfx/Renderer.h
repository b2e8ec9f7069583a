#pragma once
// The narrow drawing interface the display tree renders through. Two
// backends implement it (renderers come from RenderBackend.h): cairo on the
// desktop, and the page's 2D canvas in the browser build; the display tree
// is the same over either.
//
// Paints arrive with every colour transform already applied, and the
// transform maps the path's coordinates to device pixels.
//
// Paths may be cached by a backend between frames: the same artwork paths
// are drawn frame after frame, and a backend whose drawing calls take a
// built path object (a canvas's Path2D) can build it once. Key such a cache
// on Path::version(): equal versions mean equal geometry, and an edited path
// has a version never seen before, so a cached entry is never stale. Entries
// not drawn for a while may simply be dropped.

#include "engine/base/Result.h"
#include "engine/geom/Region.h"
#include "engine/gfx/Paint.h"
#include "engine/gfx/Path.h"

#include <cstdint>

namespace engine {

class ImageBuffer;
class PreparedForm;
class RunImage;
class StrokeForms;

// 8-bit coverage of a shape, one byte a pixel from 0 (none) to 255 (all),
// `stride` bytes a row (a multiple of 4): a flat shape's look without its
// colour.
struct CoverageView {
    const std::uint8_t* data = nullptr;
    int width = 0, height = 0, stride = 0;
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual void setTransform(const Affine& toDevice) = 0;
    virtual void fillPath(const Path& path, const Paint& paint, FillRule rule) = 0;
    virtual void strokePath(const Path& path, const Paint& paint, const StrokeStyle& style) = 0;

    // Restrict drawing to a device-pixel rectangle until popClip().
    virtual void pushClip(const Rect& device) = 0;
    virtual void popClip() = 0;

    // Restrict drawing to the union of device-pixel rectangles (whole
    // pixels, within `extent`) until popClip(), each pixel inside coming out
    // as it would under pushClip(extent). A repaint keeps to the pixels that
    // changed this way and still matches a full one. (cairo anti-aliases a
    // row of a shape that a clip's side cuts by sampling it rather than
    // exactly, so its backend cuts at extent's sides and only composites
    // within the rectangles.) The default clips to the rectangles' bounds:
    // for a backend whose clip changes no pixel inside it, the same pixels.
    virtual void pushClipRects(const Region& device, const Rect& extent) {
        (void)extent;
        pushClip(device.bounds().toRect());
    }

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

    // As drawImage, but the bitmap's pixels replace what is there (within
    // the clip) rather than going over it: for an opaque bitmap the result
    // is the same, and a copy costs less than blending.
    virtual bool copyImage(const ImageBuffer& image, int x, int y) {
        return drawImage(image, x, y);
    }

    // As drawImage (or copyImage when `replace`), but only within the
    // region's pixels; the clip still applies.
    // Compositing a bitmap is exact however it is cut, so a repaint can keep
    // to the pixels a bitmap shows there.
    virtual bool drawImageWithin(const ImageBuffer& image, int x, int y, const Region& pixels,
                                 bool replace) {
        for (const DeviceRect& r : pixels) {
            pushClip(r.toRect());
            const bool drawn = replace ? copyImage(image, x, y) : drawImage(image, x, y);
            popClip();
            if (!drawn)
                return false;
        }
        return true;
    }

    // Composites a prepared form (PreparedForm.h) under `toDevice` over
    // what is there, honouring the clip and ignoring the transform set.
    // Returns false when the backend cannot, having drawn nothing; the
    // caller then draws the form's items.
    virtual bool drawForm(const PreparedForm& form, const Affine& toDevice) {
        (void)form;
        (void)toDevice;
        return false;
    }

    // Strokes drawn from here on may come from, and leave their forms in,
    // `forms` (see StrokeForms.h), which must outlive the renderer's use;
    // null for none. A backend without forms ignores it.
    virtual void useStrokeForms(StrokeForms* forms) { (void)forms; }

    // Composites `color`, opaque, through the coverage over what is there,
    // its top left pixel on device pixel (x, y), only within the region's
    // pixels and the clip, ignoring the transform: a flat shape drawn again
    // in any colour without its paths. Returns false when the backend
    // cannot, having drawn nothing; the caller then draws the paths.
    virtual bool fillCoverageWithin(const CoverageView& coverage, int x, int y, Color color,
                                    const Region& pixels) {
        (void)coverage;
        (void)x;
        (void)y;
        (void)color;
        (void)pixels;
        return false;
    }

    // As drawImageWithin, for a bitmap kept as runs (RunImage.h). Returns
    // false when the backend cannot, having drawn nothing; the caller then
    // draws what the bitmap holds from its paths.
    virtual bool drawRunsWithin(const RunImage& image, int x, int y, const Region& pixels,
                                bool replace) {
        (void)image;
        (void)x;
        (void)y;
        (void)pixels;
        (void)replace;
        return false;
    }

    // As clear, for each of the region's rectangles.
    virtual void clearWithin(const Region& pixels, Color color) {
        for (const DeviceRect& r : pixels)
            clear(r.toRect(), color);
    }

    // Whether everything drawn so far has reached the target. A backend that
    // fails (out of memory, say) keeps its first error and draws nothing
    // more, as cairo does, so this is asked once drawing is done.
    virtual Status status() const { return {}; }
};

} // namespace engine
