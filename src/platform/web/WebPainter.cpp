#include "platform/web/WebPainter.h"

#include "engine/gfx/canvas/CanvasScreen.h"
#include "platform/common/FramePainter.h"

#include <memory>

namespace platform::web {

namespace {

// The part of `region` outside `inner` (within it), as up to four bands so
// no pixel is filled twice.
void clearAround(engine::Renderer& renderer, const platform::DeviceRect& region,
                 const platform::DeviceRect& inner, engine::Color color) {
    if (inner.empty()) {
        renderer.clear(region.toRect(), color);
        return;
    }
    const platform::DeviceRect bands[] = {
        {region.x, region.y, region.w, inner.y - region.y},
        {region.x, inner.bottom(), region.w, region.bottom() - inner.bottom()},
        {region.x, inner.y, inner.x - region.x, inner.h},
        {inner.right(), inner.y, region.right() - inner.right(), inner.h},
    };
    for (const platform::DeviceRect& band : bands)
        if (!band.empty())
            renderer.clear(band.toRect(), color);
}

} // namespace

platform::DeviceRect WebPainter::paint(const platform::StageViewport& viewport, bool all) {
    // Damage is taken even on a full repaint, so none is left to cause a
    // needless second one.
    platform::DeviceRect region = viewport.deviceRect(app_.takeDamage());
    if (all)
        region = viewport.deviceArea();
    region = region.intersected(viewport.deviceArea());
    if (region.empty())
        return {};

    const std::unique_ptr<engine::Renderer> renderer =
        engine::canvas::makeScreenRenderer(viewport.deviceWidth(), viewport.deviceHeight());
    renderer->pushClip(region.toRect());
    const platform::DeviceRect stagePart = region.intersected(viewport.stageArea());
    clearAround(*renderer, region, stagePart, platform::FramePainter::kLetterbox);
    if (!stagePart.empty()) {
        renderer->pushClip(stagePart.toRect());
        renderer->clear(stagePart.toRect(), platform::FramePainter::kStageColor);
        app_.render(*renderer, viewport.stageToDevice());
        renderer->popClip();
    }
    renderer->popClip();
    return region;
}

} // namespace platform::web
