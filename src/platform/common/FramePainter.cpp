#include "platform/common/FramePainter.h"

#include "engine/gfx/CairoRenderer.h"

#include <cassert>

namespace platform {

namespace {

// Fills the part of `region` outside `inner` (which lies within it): up to
// four bands, so no pixel is filled twice.
void clearAround(engine::Renderer& renderer, const DeviceRect& region, const DeviceRect& inner,
                 engine::Color color) {
    if (inner.empty()) {
        renderer.clear(region.toRect(), color);
        return;
    }
    const DeviceRect bands[] = {
        {region.x, region.y, region.w, inner.y - region.y},
        {region.x, inner.bottom(), region.w, region.bottom() - inner.bottom()},
        {region.x, inner.y, inner.x - region.x, inner.h},
        {inner.right(), inner.y, region.right() - inner.right(), inner.h},
    };
    for (const DeviceRect& band : bands)
        if (!band.empty())
            renderer.clear(band.toRect(), color);
}

} // namespace

DeviceRect FramePainter::paint(engine::ImageBuffer& target, const StageViewport& viewport,
                               Repaint mode) {
    assert(target.width() == viewport.deviceWidth() && target.height() == viewport.deviceHeight());
    // Damage is always taken, even on a full repaint, so none of it is left
    // over to cause a second, needless repaint next time.
    DeviceRect region = viewport.deviceRect(app_.takeDamage());
    for (Overlay* overlay : overlays_)
        region = region.united(overlay->takeDamage(viewport));
    if (mode == Repaint::Full)
        region = viewport.deviceArea();
    region = region.intersected(viewport.deviceArea());
    if (region.empty())
        return {};

    engine::CairoRenderer renderer(target);
    renderer.pushClip(region.toRect());
    // The stage is clipped to its own area: artwork that reaches past the
    // stage's edges (an intro sliding in) stays hidden behind the letterbox.
    const DeviceRect stagePart = region.intersected(viewport.stageArea());
    clearAround(renderer, region, stagePart, kLetterbox);
    if (!stagePart.empty()) {
        renderer.pushClip(stagePart.toRect());
        renderer.clear(stagePart.toRect(), kStageColor);
        app_.render(renderer, viewport.stageToDevice());
        renderer.popClip();
    }
    for (const Overlay* overlay : overlays_)
        overlay->render(renderer, viewport);
    renderer.popClip();
    return region;
}

} // namespace platform
