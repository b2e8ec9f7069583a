#pragma once
// Repaints the app into a device bitmap: only what changed since the last
// paint, or everything after the bitmap was re-created. The caller then
// shows just the returned rectangle.

#include "app/App.h"
#include "engine/geom/Color.h"
#include "engine/gfx/ImageBuffer.h"
#include "platform/common/DeviceRect.h"
#include "platform/common/Overlay.h"
#include "platform/common/StageViewport.h"

#include <vector>

namespace platform {

enum class Repaint { Damaged, Full };

class FramePainter {
  public:
    // The colour of the bars around the stage when the device's shape is not
    // the stage's, and of the stage under the artwork.
    static constexpr engine::Color kLetterbox = engine::Color::fromRgb24(0x202020);
    static constexpr engine::Color kStageColor = engine::Color::fromRgb24(0xFFFFFF);

    explicit FramePainter(app::App& app) : app_(app) {}

    // Overlays draw in the order added, above the stage. Each must outlive
    // the painter.
    void addOverlay(Overlay& overlay) { overlays_.push_back(&overlay); }

    // Takes the app's and the overlays' damage and redraws it into target,
    // which is viewport.deviceWidth() x deviceHeight(). Full repaints the
    // whole bitmap, letterbox included. Returns the device pixels repainted,
    // empty when nothing changed.
    DeviceRect paint(engine::ImageBuffer& target, const StageViewport& viewport, Repaint mode);

  private:
    app::App& app_;
    std::vector<Overlay*> overlays_;
};

} // namespace platform
