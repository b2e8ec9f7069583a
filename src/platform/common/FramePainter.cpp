#include "platform/common/FramePainter.h"

#include "app/AppRoot.h"
#include "engine/gfx/NullRenderer.h"
#include "engine/gfx/RenderBackend.h"
#include "platform/common/StageBars.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace platform {

int FramePainter::threadsForCores(int cores) {
    return std::clamp(cores, 1, kMaxThreads);
}

int FramePainter::defaultThreads() {
    return threadsForCores(usableCores());
}

FramePainter::FramePainter(app::App& app, int threads)
    : app_(app), threads_(std::clamp(threads, 1, kMaxThreads)) {}

void FramePainter::paintStage(engine::Renderer& renderer, const StageViewport& viewport,
                              const DeviceRect& stagePart) const {
    // The stage is clipped to its own area: artwork that reaches past the
    // stage's edges (an intro sliding in) stays hidden, and the bars show
    // only the stage's edges.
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
                                     const DeviceRect& stagePart) {
    if (!pool_)
        pool_.emplace(threads_ - 1);
    // The bands read the display tree at once, so whatever the tree fills in
    // while rendering (cached bitmaps) is brought up to date first, here.
    engine::NullRenderer prepare;
    app_.render(prepare, viewport.stageToDevice());

    // The stage's rows are shared out, since they hold the work, in one band
    // per thread cut where the last repaints' costs balance.
    const int count = std::min(threads_, stagePart.h);
    const std::vector<int> edges = bandPlan_.edges(stagePart.y, stagePart.h, count);
    std::vector<engine::ImageRows> bands;
    bands.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const int top = edges[std::size_t(i)];
        const int bottom = edges[std::size_t(i) + 1];
        bands.emplace_back(target, top, bottom - top);
    }
    std::vector<double> costs(std::size_t(count), 0.0);
    // Each band's drawing is in memory once its renderer is gone.
    pool_->run(count, [&](int i) {
        const double start = threadCpuSeconds();
        const engine::ImageRows& rows = bands[std::size_t(i)];
        const DeviceRect band{stagePart.x, rows.top(), stagePart.w, rows.rows()};
        {
            const std::unique_ptr<engine::Renderer> renderer = engine::makeRenderer(rows);
            paintStage(*renderer, viewport, band);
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

    // A bar continues the stage's edge beside it, so a change on that edge
    // reaches across the whole bar.
    const DeviceRect stage = viewport.stageArea();
    region = region.united(barsFedBy(region, stage, viewport.deviceArea()));

    const DeviceRect stagePart = region.intersected(stage);
    if (useLayers_ && !stagePart.empty())
        layers_.prepare(app_.root(), viewport.stageToDevice(), target.width(), target.height(),
                        viewport.stageArea(), kStageColor);
    const bool banded =
        threads_ > 1 && stagePart.h > 1 && double(region.w) * region.h >= double(kBandedPixels);
    if (banded) {
        paintStageInBands(target, viewport, stagePart);
    } else if (!stagePart.empty()) {
        // The stage's pixels are in memory once the renderer is gone, for
        // the bars to read.
        const std::unique_ptr<engine::Renderer> renderer = engine::makeRenderer(target);
        paintStage(*renderer, viewport, stagePart);
    }
    paintStageBars(target, stage, region);

    // Overlays are drawn on this thread alone, after the stage: they are the
    // platform's, and need not be safe to draw from several threads.
    if (!overlays_.empty()) {
        const std::unique_ptr<engine::Renderer> renderer = engine::makeRenderer(target);
        renderer->pushClip(region.toRect());
        for (const Overlay* overlay : overlays_)
            overlay->render(*renderer, viewport);
        renderer->popClip();
    }
    return region;
}

} // namespace platform
