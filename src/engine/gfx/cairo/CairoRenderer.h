#pragma once
// The Renderer on cairo, drawing into an image surface over an ImageBuffer's
// pixels. Anti-aliased. Internal to gfx: everyone else makes renderers
// through RenderBackend.h.

#include "engine/gfx/ImageBuffer.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/cairo/CairoHandles.h"

#include <optional>
#include <utility>
#include <vector>

namespace engine {

class ImageRows;

namespace cairo {

// An image surface over the buffer's memory (a 0 x 0 one when the buffer is
// empty); the buffer must outlive it.
SurfacePtr surfaceOver(const ImageBuffer& image);

class CairoRenderer final : public Renderer {
  public:
    explicit CairoRenderer(ImageBuffer& target);
    // Draws into a band of a bitmap's rows, never outside it.
    explicit CairoRenderer(const ImageRows& target);
    // Leaves everything drawn in the bitmap, and the surface finished, so it
    // can no longer reach the bitmap's memory.
    ~CairoRenderer() override;
    CairoRenderer(const CairoRenderer&) = delete;
    CairoRenderer& operator=(const CairoRenderer&) = delete;

    void setTransform(const Affine& toDevice) override;
    void fillPath(const Path& path, const Paint& paint, FillRule rule) override;
    void strokePath(const Path& path, const Paint& paint, const StrokeStyle& style) override;
    void pushClip(const Rect& device) override;
    void popClip() override;
    void pushClipRects(const Region& device, const Rect& extent) override;
    void clear(const Rect& device, Color color) override;
    bool drawImage(const ImageBuffer& image, int x, int y) override;
    bool copyImage(const ImageBuffer& image, int x, int y) override;
    bool drawImageWithin(const ImageBuffer& image, int x, int y, const Region& rects,
                         bool replace) override;
    bool drawForm(const PreparedForm& form, const Affine& toDevice) override;
    bool fillCoverageWithin(const CoverageView& coverage, int x, int y, Color color,
                            const Region& pixels) override;
    bool drawRunsWithin(const RunImage& image, int x, int y, const Region& pixels,
                        bool replace) override;
    void clearWithin(const Region& pixels, Color color) override;
    Status status() const override;
    void useStrokeForms(StrokeForms* forms) override { forms_ = forms; }

    // Brings everything drawn so far into the bitmap's memory.
    void flush();

  private:
    explicit CairoRenderer(SurfacePtr surface);
    void paintImage(const ImageBuffer& image, int x, int y, cairo_operator_t op);
    // The clip when it is one rectangle of whole device pixels.
    std::optional<DeviceRect> clipRectangle() const;
    // The clip's whole-pixel rectangles, in device pixels; null when it is
    // not made of such rectangles. Kept until the clip changes.
    const std::vector<DeviceRect>* clipRects();
    // Draws a stroke from its form; false when it has none to draw from.
    bool strokeFromForm(const Path& path, const Paint& paint, const StrokeStyle& style);
    // The target's pixels within the clip, when that is one whole-pixel
    // rectangle and the target's memory can be written straight.
    struct DirectPixels {
        std::uint32_t* data = nullptr;
        std::ptrdiff_t stride = 0; // in pixels
        DeviceRect clip;           // within the target
        std::uint32_t* row(int y) const { return data + std::ptrdiff_t(y) * stride; }
    };
    std::optional<DirectPixels> directPixels();

    SurfacePtr surface_;
    ContextPtr cr_;
    Affine transform_;
    bool transformUsable_ = true;
    int clipDepth_ = 0;
    StrokeForms* forms_ = nullptr;
    // Whether the clip is whole-pixel rectangles, and which; none until asked.
    std::optional<std::pair<bool, std::vector<DeviceRect>>> clipRects_;
    // Where drawForm resamples a form before compositing it.
    ImageBuffer formPixels_{0, 0};
};

} // namespace cairo
} // namespace engine
