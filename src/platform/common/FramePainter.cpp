#include "platform/common/FramePainter.h"

#include "engine/gfx/NullRenderer.h"
#include "engine/gfx/RenderBackend.h"
#include "platform/common/StageBars.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <thread>

namespace platform {

namespace {

// Bands per drawing thread: the artwork is not spread evenly down the
// screen, so a few more bands than threads let a thread that finishes a
// light band take another.
constexpr int kBandsPerThread = 2;

} // namespace

int FramePainter::defaultThreads() {
    return std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxThreads);
}

FramePainter::FramePainter(app::App& app, int threads)
    : app_(app), threads_(std::clamp(threads, 1, kMaxThreads)) {}

void FramePainter::paintStage(engine::Renderer& renderer, const StageViewport& viewport,
                              const DeviceRect& stagePart) const {
    // The stage is clipped to its own area: artwork that reaches past the
    // stage's edges (an intro sliding in) stays hidden, and the bars show
    // only the stage's edges.
    renderer.pushClip(stagePart.toRect());
    renderer.clear(stagePart.toRect(), kStageColor);
    app_.render(renderer, viewport.stageToDevice());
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

    // The stage's rows are shared out, since they hold the work.
    const int count = std::min(threads_ * kBandsPerThread, stagePart.h);
    std::vector<engine::ImageRows> bands;
    bands.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const int top = stagePart.y + stagePart.h * i / count;
        const int bottom = stagePart.y + stagePart.h * (i + 1) / count;
        bands.emplace_back(target, top, bottom - top);
    }
    // Each band's drawing is in memory once its renderer is gone.
    pool_->run(count, [&](int i) {
        const engine::ImageRows& rows = bands[std::size_t(i)];
        const DeviceRect band{stagePart.x, rows.top(), stagePart.w, rows.rows()};
        const std::unique_ptr<engine::Renderer> renderer = engine::makeRenderer(rows);
        paintStage(*renderer, viewport, band);
    });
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
    // A bar continues the stage's edge beside it, so a change on that edge
    // reaches across the whole bar.
    const DeviceRect stage = viewport.stageArea();
    region = region.united(barsFedBy(region, stage, viewport.deviceArea()));
    if (region.empty())
        return {};

    const DeviceRect stagePart = region.intersected(stage);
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
