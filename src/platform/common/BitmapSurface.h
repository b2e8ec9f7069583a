#pragma once
// A frame painted into a bitmap in memory, which the platform then shows
// (uploads as a texture, writes out as a screenshot): drawn in bands of rows
// on several threads, with the bars read from the bitmap's own edge pixels.

#include "engine/gfx/ImageBuffer.h"
#include "platform/common/PaintSurface.h"

#include <cstdint>
#include <vector>

namespace platform {

class BitmapSurface final : public PaintSurface {
  public:
    // The bitmap must outlive the surface.
    explicit BitmapSurface(engine::ImageBuffer& bitmap) : bitmap_(bitmap) {}

    int width() const override { return bitmap_.width(); }
    int height() const override { return bitmap_.height(); }
    std::unique_ptr<engine::Renderer> renderer() override;
    bool bandable() const override { return true; }
    std::unique_ptr<engine::Renderer> bandRenderer(int top, int rows) override;
    engine::ImageBuffer* bitmap() override { return &bitmap_; }
    void keepStageSides(const engine::DeviceRect& stage, const engine::DeviceRect& region,
                        const engine::DeviceRect& rows) override;
    void restoreStageSides() override;
    void paintBars(const engine::DeviceRect& stage, const engine::DeviceRect& region) override;

  private:
    // A column of the stage's side along some rows, kept to be put back.
    struct Column {
        int x, top;
        std::vector<std::uint32_t> pixels;
    };

    engine::ImageBuffer& bitmap_;
    std::vector<Column> kept_;
};

} // namespace platform
