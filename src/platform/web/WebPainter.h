#pragma once
// Paints the app straight into the page's visible canvas: the canvas is the
// frame buffer, so only the damaged device pixels are redrawn, clipped to
// them, with the white stage under the artwork, the bars continuing the
// stage's edges and the overlays (the banner) on top, as the desktop's
// FramePainter paints them.

#include "app/App.h"
#include "engine/gfx/ImageBuffer.h"
#include "platform/common/DeviceRect.h"
#include "platform/common/Overlay.h"
#include "platform/common/StageViewport.h"

#include <optional>
#include <vector>

namespace platform::web {

class WebPainter {
  public:
    explicit WebPainter(app::App& app) : app_(app) {}

    // Drawn above the stage in the order added, its damage taken with the
    // app's; it must outlive the painter's use.
    void addOverlay(platform::Overlay& overlay) { overlays_.push_back(&overlay); }

    // Takes the app's damage and redraws it; everything when `all` (a new
    // canvas size). Returns the device pixels painted, empty for none.
    platform::DeviceRect paint(const platform::StageViewport& viewport, bool all);

  private:
    // Repaints the bars within `region` from the stage's edge lines, which
    // are drawn into a bitmap of the device's size for the bar rule to read.
    void paintBars(engine::Renderer& screen, const platform::StageViewport& viewport,
                   const platform::DeviceRect& region);

    app::App& app_;
    std::optional<engine::ImageBuffer> bars_;
    std::vector<platform::Overlay*> overlays_;
};

} // namespace platform::web
