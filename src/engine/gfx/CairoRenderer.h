#pragma once
// Renderer backend on cairo, drawing into an ImageBuffer. Anti-aliased.

#include "engine/gfx/ImageBuffer.h"
#include "engine/gfx/Renderer.h"

#include <memory>
#include <string>

typedef struct _cairo cairo_t;

namespace engine {

class ImageRows;

class CairoRenderer final : public Renderer {
  public:
    explicit CairoRenderer(ImageBuffer& target);
    // Draws into a band of a bitmap's rows, never outside it; the band must
    // outlive the renderer.
    explicit CairoRenderer(const ImageRows& target);
    ~CairoRenderer() override;
    CairoRenderer(const CairoRenderer&) = delete;
    CairoRenderer& operator=(const CairoRenderer&) = delete;

    void setTransform(const Affine& toDevice) override;
    void fillPath(const Path& path, const Paint& paint, FillRule rule) override;
    void strokePath(const Path& path, const Paint& paint, const StrokeStyle& style) override;
    void pushClip(const Rect& device) override;
    void popClip() override;
    void clear(const Rect& device, Color color) override;
    bool drawImage(const ImageBuffer& image, int x, int y) override;

    // cairo's error text when drawing has failed (out of memory, say); empty
    // while all is well.
    std::string error() const;

  private:
    explicit CairoRenderer(cairo_t* cr);

    struct CairoDeleter {
        void operator()(cairo_t* cr) const;
    };
    std::unique_ptr<cairo_t, CairoDeleter> cr_;
    Affine transform_;
    bool transformUsable_ = true;
    int clipDepth_ = 0;
};

} // namespace engine
