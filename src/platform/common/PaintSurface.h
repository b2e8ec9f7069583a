#pragma once
// What FramePainter paints a frame onto: a bitmap in memory that the
// platform then shows (BitmapSurface), or the screen itself (the browser's
// canvas). The painter keeps one paint order and one damage rule for all;
// a surface says how it is drawn on, whether its rows may be drawn by
// several threads at once, and how the bars around the stage read the
// stage's edges from it.

#include "engine/geom/Geometry.h"
#include "engine/gfx/ImageBuffer.h"
#include "engine/gfx/Renderer.h"

#include <memory>

namespace platform {

class PaintSurface {
  public:
    virtual ~PaintSurface() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;

    // A renderer over the whole surface. What it drew has reached the
    // surface once it is gone.
    virtual std::unique_ptr<engine::Renderer> renderer() = 0;

    // Whether bands of rows may be drawn on several threads at once, each
    // through bandRenderer().
    virtual bool bandable() const { return false; }
    // A renderer over rows [top, top + rows) that draws nowhere else; only
    // when bandable().
    virtual std::unique_ptr<engine::Renderer> bandRenderer(int top, int rows) {
        (void)top;
        (void)rows;
        return renderer();
    }

    // The bitmap in memory the surface draws into, when it is one; null
    // for a surface that is not (a canvas). The painter may draw over all of
    // it for a moment, repainting it whole before it is shown.
    virtual engine::ImageBuffer* bitmap() { return nullptr; }

    // Whether only a repaint that draws no path across its clip's edge, and
    // draws each pixel from where the last did (paths or a cached layer),
    // comes out as a full repaint does. A browser's canvas cuts a path's
    // edges at the clip's bounds before it anti-aliases them, anti-aliases
    // a path by the bounds of the clip it is drawn under even where they do
    // not cut it (a repaint keeps its paths under the full repaint's clip),
    // and blends a layer's bitmap a few levels otherwise than the paths it
    // holds. The painter then repaints the whole frame in place of any other
    // repaint.
    virtual bool exactOnlyWhole() const { return false; }

    // A stage repaint that keeps its pixels those of a full repaint may
    // redraw whole rows of the stage (see Renderer::pushClipRects), and so
    // the columns at the stage's sides, which the bars have drawn over.
    // keepStageSides keeps those columns outside `region` along `rows`
    // before the stage is drawn; restoreStageSides puts them back after. A
    // surface whose drawing keeps to the clip's bounds does nothing.
    virtual void keepStageSides(const engine::DeviceRect& stage, const engine::DeviceRect& region,
                                const engine::DeviceRect& rows) {
        (void)stage;
        (void)region;
        (void)rows;
    }
    virtual void restoreStageSides() {}

    // Paints every pixel of `region` outside `stage` from the stage's edge
    // lines as they are on the surface now (StageBars.h), once the stage is
    // drawn.
    virtual void paintBars(const engine::DeviceRect& stage, const engine::DeviceRect& region) = 0;
};

} // namespace platform
