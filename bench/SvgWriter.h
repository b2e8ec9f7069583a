#pragma once
// A renderer that writes what it is asked to draw as one SVG document, in
// device pixels: each path with its transform, paint and stroke style, each
// clip as a clipping rectangle. The display tree rendered through it gives
// the same screen as a standalone SVG, for another SVG renderer to draw.

#include "engine/gfx/Renderer.h"

#include <string>

namespace benchsvg {

class SvgWriter final : public engine::Renderer {
  public:
    // A document of width x height pixels (its user units).
    SvgWriter(int width, int height);

    void setTransform(const engine::Affine& toDevice) override { transform_ = toDevice; }
    void fillPath(const engine::Path& path, const engine::Paint& paint,
                  engine::FillRule rule) override;
    void strokePath(const engine::Path& path, const engine::Paint& paint,
                    const engine::StrokeStyle& style) override;
    void pushClip(const engine::Rect& device) override;
    void popClip() override;
    void clear(const engine::Rect& device, engine::Color color) override;

    // The document so far, closed (open clips are closed with it).
    std::string document() const;
    // Paths written, for a label.
    int paths() const { return paths_; }

  private:
    // Writes the paint as fill= or stroke= (attribute `what`), defining a
    // gradient first when it is one.
    void paintAttributes(const engine::Paint& paint, const char* what);
    void pathElement(const engine::Path& path);

    int width_, height_;
    std::string defs_, body_;
    engine::Affine transform_;
    int nextId_ = 0;
    int openClips_ = 0;
    int paths_ = 0;
};

} // namespace benchsvg
