#include "platform/common/FramePainter.h"

#include "app/AppRoot.h"
#include "engine/gfx/NullRenderer.h"
#include "engine/gfx/RenderBackend.h"

#include <algorithm>
#include <cassert>
#include <memory>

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

int FramePainter::threadsForCores(int cores) {
    return std::clamp(cores, 1, kMaxThreads);
}

int FramePainter::defaultThreads() {
    return threadsForCores(usableCores());
}

FramePainter::FramePainter(app::App& app, int threads)
    : app_(app), threads_(std::clamp(threads, 1, kMaxThreads)) {}

void FramePainter::paintStage(engine::Renderer& renderer, const StageViewport& viewport,
                              const DeviceRect& region) const {
    // The stage is clipped to its own area: artwork that reaches past the
    // stage's edges (an intro sliding in) stays hidden behind the letterbox.
    const DeviceRect stagePart = region.intersected(viewport.stageArea());
    clearAround(renderer, region, stagePart, kLetterbox);
    if (stagePart.empty())
        return;
    renderer.pushClip(stagePart.toRect());
    if (useLayers_ && layers_.ready()) {
        layers_.render(renderer);
    } else {
        renderer.clear(stagePart.toRect(), kStageColor);
        app_.render(renderer, viewport.stageToDevice());
    }
    renderer.popClip();
}

void FramePainter::paintStageInBands(engine::ImageBuffer& target, const StageViewport& viewport,
                                     const DeviceRect& region, const DeviceRect& stagePart) {
    if (!pool_)
        pool_.emplace(threads_ - 1);
    // The bands read the display tree at once, so whatever the tree fills in
    // while rendering (cached bitmaps) is brought up to date first, here.
    engine::NullRenderer prepare;
    app_.render(prepare, viewport.stageToDevice());

    // The stage's rows are shared out, since they hold the work, in one band
    // per thread cut where the last repaints' costs balance; the first and
    // last bands also take the letterbox rows above and below it.
    const int count = std::min(threads_, stagePart.h);
    const std::vector<int> edges = bandPlan_.edges(stagePart.y, stagePart.h, count);
    std::vector<engine::ImageRows> bands;
    bands.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const int top = i == 0 ? region.y : edges[std::size_t(i)];
        const int bottom = i == count - 1 ? region.bottom() : edges[std::size_t(i) + 1];
        bands.emplace_back(target, top, bottom - top);
    }
    std::vector<double> costs(std::size_t(count), 0.0);
    // Each band's drawing is in memory once its renderer is gone.
    pool_->run(count, [&](int i) {
        const double start = threadCpuSeconds();
        const engine::ImageRows& rows = bands[std::size_t(i)];
        const DeviceRect band{region.x, rows.top(), region.w, rows.rows()};
        {
            const std::unique_ptr<engine::Renderer> renderer = engine::makeRenderer(rows);
            renderer->pushClip(band.toRect());
            paintStage(*renderer, viewport, band);
            renderer->popClip();
        }
        costs[std::size_t(i)] = threadCpuSeconds() - start;
    });
    bandPlan_.learn(edges, costs);
}

DeviceRect FramePainter::paint(engine::ImageBuffer& target, const StageViewport& viewport,
                               Repaint mode) {
    assert(target.width() == viewport.deviceWidth() && target.height() == viewport.deviceHeight());
    // Damage is always taken, even on a full repaint, so none of it is left
    // over to cause a second, needless repaint next time. A snapshot leaves
    // it for the bitmap that is shown.
    DeviceRect region;
    if (mode != Repaint::Snapshot) {
        region = viewport.deviceRect(app_.takeDamage());
        for (Overlay* overlay : overlays_)
            region = region.united(overlay->takeDamage(viewport));
    }
    if (mode != Repaint::Damaged)
        region = viewport.deviceArea();
    region = region.intersected(viewport.deviceArea());
    if (region.empty())
        return {};

    const DeviceRect stagePart = region.intersected(viewport.stageArea());
    if (useLayers_ && !stagePart.empty())
        layers_.prepare(app_.root(), viewport.stageToDevice(), target.width(), target.height(),
                        viewport.stageArea(), kStageColor);
    const bool banded =
        threads_ > 1 && stagePart.h > 1 && double(region.w) * region.h >= double(kBandedPixels);
    if (banded)
        paintStageInBands(target, viewport, region, stagePart);

    // Overlays are drawn on this thread alone, after the stage: they are the
    // platform's, and need not be safe to draw from several threads.
    if (!banded || !overlays_.empty()) {
        const std::unique_ptr<engine::Renderer> renderer = engine::makeRenderer(target);
        renderer->pushClip(region.toRect());
        if (!banded)
            paintStage(*renderer, viewport, region);
        for (const Overlay* overlay : overlays_)
            overlay->render(*renderer, viewport);
        renderer->popClip();
    }
    return region;
}

} // namespace platform
