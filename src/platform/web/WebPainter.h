#pragma once
// Paints the app straight into the page's visible canvas: the canvas is the
// frame buffer, so only the damaged device pixels are redrawn, clipped to
// them, with the letterbox bars and the white stage under the artwork as the
// desktop's FramePainter paints them.

#include "app/App.h"
#include "platform/common/DeviceRect.h"
#include "platform/common/StageViewport.h"

namespace platform::web {

class WebPainter {
  public:
    explicit WebPainter(app::App& app) : app_(app) {}

    // Takes the app's damage and redraws it; everything when `all` (a new
    // canvas size). Returns the device pixels painted, empty for none.
    platform::DeviceRect paint(const platform::StageViewport& viewport, bool all);

  private:
    app::App& app_;
};

} // namespace platform::web
