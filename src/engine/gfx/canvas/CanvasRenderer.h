#pragma once
// The renderer interface over a browser 2D canvas (canvas.js). Paths are
// built into Path2D objects once and cached on Path::version(); paints go
// over as fill and stroke styles, gradients as canvas gradients drawn
// through their own transform. A renderer on a bitmap in memory keeps the
// box it drew, so only that much is read back (see CanvasBackend.cpp).

#include "engine/gfx/Renderer.h"

#include <vector>

namespace engine::canvas {

class CanvasRenderer final : public Renderer {
  public:
    // Draws into the canvas `handle`, whose pixel (0, 0) shows device pixel
    // origin; drawing stays within width x height of it.
    CanvasRenderer(int handle, Point origin, int width, int height);
    // Pops any clip left pushed, so the canvas's state is as it was.
    ~CanvasRenderer() override;
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    void setTransform(const Affine& toDevice) override { toDevice_ = toDevice; }
    void fillPath(const Path& path, const Paint& paint, FillRule rule) override;
    void strokePath(const Path& path, const Paint& paint, const StrokeStyle& style) override;
    void pushClip(const Rect& device) override;
    void popClip() override;
    void clear(const Rect& device, Color color) override;
    bool drawImage(const ImageBuffer& image, int x, int y) override;
    // Only the bitmap's parts in the rectangles are composited from its
    // mirror: a few each alone, more in one draw through a clip of them.
    bool drawImageWithin(const ImageBuffer& image, int x, int y, const Region& rects,
                         bool replace) override;
    // The form's level resampled bilinearly under the transform, as the
    // native backend resamples it; its mirror is made once per level.
    bool drawForm(const PreparedForm& form, const Affine& toDevice) override;

    // The canvas pixels drawn on so far, within the canvas and the clips.
    const Rect& drawn() const { return drawn_; }

  private:
    // Writes the paint for cb_fill/cb_stroke into paint_; false when nothing
    // would show. `canvasFromPath` becomes the transform to draw with.
    bool encodePaint(const Paint& paint, Affine& canvasFromPath, double& widthScale);
    void markDrawn(Rect canvasRect);
    Rect clipNow() const;

    int handle_;
    Point origin_;
    Rect bounds_; // the canvas, in canvas pixels
    Affine toDevice_;
    std::vector<Rect> clips_; // canvas pixels, each within the last
    Rect drawn_;
    std::vector<double> paint_;
    std::vector<int> parts_; // drawImageWithin's rectangles, x y w h each
};

} // namespace engine::canvas
