#include "platform/common/FramePainter.h"

#include "engine/gfx/NullRenderer.h"
#include "engine/timeline/TimelineClip.h"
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
                              const DeviceRect& stagePart, const engine::Region& pieces) const {
    // The stage is clipped to the art's area: the screens' backgrounds reach
    // past the stage's edges as far as their artwork does, and the bars
    // beyond it only continue its edges. Within it, only the pieces are
    // drawn, cut where the art's sides cut a full repaint.
    const DeviceRect art = viewport.artArea();
    const engine::Rect extent = DeviceRect{art.x, stagePart.y, art.w, stagePart.h}.toRect();
    if (keptToDamage_) {
        // Everything comes out exact however the pieces cut it. A surface
        // that anti-aliases a path by the clip it is drawn under gets the
        // full repaint's clip: the paths drawn paint only within the damage.
        layers_.renderWithin(renderer, pieces, clipToWholeStage_ ? art.toRect() : extent);
        return;
    }
    renderer.pushClipRects(pieces, extent);
    if (useLayers_ && layers_.ready()) {
        layers_.render(renderer);
    } else {
        renderer.clear(stagePart.toRect(), kStageColor);
        app_.render(renderer, viewport.stageToDevice());
    }
    renderer.popClip();
}

void FramePainter::paintStageInBands(PaintSurface& target, const StageViewport& viewport,
                                     const DeviceRect& stagePart, const engine::Region& pieces) {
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
    std::vector<double> costs(std::size_t(count), 0.0);
    // Each band's drawing is on the surface once its renderer is gone.
    pool_->run(count, [&](int i) {
        const double start = threadCpuSeconds();
        const int top = edges[std::size_t(i)];
        const DeviceRect band{stagePart.x, top, stagePart.w, edges[std::size_t(i) + 1] - top};
        const engine::Region inBand = pieces.intersected(band);
        if (!inBand.empty()) {
            const std::unique_ptr<engine::Renderer> renderer = target.bandRenderer(band.y, band.h);
            renderer->useStrokeForms(&strokeForms_);
            paintStage(*renderer, viewport, band, inBand);
        }
        costs[std::size_t(i)] = threadCpuSeconds() - start;
    });
    if (balanceBands_)
        bandPlan_.learn(edges, costs);
}

DeviceRect FramePainter::paint(PaintSurface& target, const StageViewport& viewport, Repaint mode) {
    assert(target.width() == viewport.deviceWidth() && target.height() == viewport.deviceHeight());
    // Damage is always taken, even on a full repaint, so none of it is left
    // over to cause a second, needless repaint next time. A snapshot leaves
    // it for the bitmap that is shown. A damaged repaint keeps to the pixels
    // that changed (a fill's own, not its bounding box), and returns the
    // rectangle holding them.
    const DeviceRect device = viewport.deviceArea();
    engine::Region changed;
    bool overlaysChanged = false;
    if (mode != Repaint::Snapshot) {
        changed = app_.takeDamageRegion().deviceCover(viewport.stageToDevice(), device);
        for (Overlay* overlay : overlays_) {
            const DeviceRect damage = overlay->takeDamage(viewport);
            changed.add(damage);
            overlaysChanged = overlaysChanged || !damage.empty();
        }
    }
    if (mode != Repaint::Damaged)
        changed = engine::Region(device);
    const DeviceRect art = viewport.artArea();
    DeviceRect region, stagePart;
    engine::Region pieces;
    double piecePixels = 0;
    // The pixels to repaint: the changed ones and the bars they feed (a bar
    // continues the stage's edge beside it, so a change on that edge
    // reaches across the whole bar), and the pieces of the stage within.
    const auto cover = [&] {
        region = changed.intersected(device).bounds();
        region = region.united(barsFedBy(region, art, device));
        stagePart = region.intersected(art);
        pieces = changed.intersected(stagePart);
        piecePixels = double(pieces.area());
    };
    cover();
    if (region.empty())
        return {};

    const int builds = layers_.builds();
    bool prepared = false;
    // Flat units are kept as their coverage where the surface's renderer
    // fills through one; a canvas, exact only whole, keeps bitmaps.
    layers_.setCoverageForms(!target.exactOnlyWhole());
    const auto prepare = [&] {
        if (useLayers_ && !pieces.empty() && !prepared)
            layers_.prepare(app_.displayRoot(), viewport.stageToDevice(), target.width(),
                            target.height(), art, kStageColor);
        prepared = prepared || !pieces.empty();
    };
    // The stage's bitmap, when one is built, is drawn over the frame
    // first: the frame is then repainted whole.
    layers_.lendFrame(target.bitmap());
    prepare();
    layers_.lendFrame(nullptr);
    if (layers_.overwroteFrame()) {
        changed = engine::Region(device);
        cover();
    }
    keptToDamage_ = useLayers_ && layers_.exactWithin(pieces);
    clipToWholeStage_ = target.exactOnlyWhole();
    if (target.exactOnlyWhole() && mode == Repaint::Damaged) {
        constexpr auto kWhole = engine::StaticLayers::StandingPaths::WholeInside;
        // Where the plan now draws from a new layer what the screen holds
        // drawn from paths, the pixels are repainted from the layer too.
        if (layers_.builds() != builds) {
            changed.add(layers_.builtLastPlan());
            cover();
        }
        // A unit standing drawn from paths where the damage reaches (a
        // sparkle still playing, a lifted swatch) is repainted whole, so no
        // path crosses the clip's edge; what that adds may reach another.
        keptToDamage_ = useLayers_ && layers_.exactWithin(pieces, kWhole);
        for (int round = 0; useLayers_ && !keptToDamage_ && round < kStandingRounds; ++round) {
            const engine::Region standing = layers_.standingPathsTouching(pieces);
            if (standing.empty())
                break;
            changed.add(standing);
            cover();
            keptToDamage_ = layers_.exactWithin(pieces, kWhole);
        }
        // A repaint that would draw a path across its clip's edge paints
        // everything instead; so does one of an overlay, drawn from paths
        // under the region's bounds.
        if (!keptToDamage_ || overlaysChanged) {
            changed = engine::Region(device);
            cover();
            prepare();
            keptToDamage_ = false;
        }
    }
    damagedPixels_ = piecePixels;
    const bool banded = threads_ > 1 && target.bandable() && stagePart.h > 1 &&
                        piecePixels >= double(kBandedPixels);
    // A backend may redraw whole rows of the stage to keep its pixels those
    // of a full repaint (see Renderer::pushClipRects): the same values,
    // except in the columns at the stage's sides that it covers only in
    // part, which the bars have drawn over. Those outside the region are
    // kept as they are. (A repaint kept to its damage draws nothing outside
    // it.)
    const bool keepSides = !keptToDamage_;
    if (keepSides)
        target.keepStageSides(art, region, stagePart);
    if (banded) {
        paintStageInBands(target, viewport, stagePart, pieces);
    } else if (!pieces.empty()) {
        // The stage's pixels are on the surface once the renderer is gone,
        // for the bars to read.
        const std::unique_ptr<engine::Renderer> renderer = target.renderer();
        renderer->useStrokeForms(&strokeForms_);
        paintStage(*renderer, viewport, stagePart, pieces);
    }
    if (keepSides)
        target.restoreStageSides();
    target.paintBars(art, region);

    // Overlays are drawn on this thread alone, after the stage: they are the
    // platform's, and need not be safe to draw from several threads.
    if (!overlays_.empty()) {
        const std::unique_ptr<engine::Renderer> renderer = target.renderer();
        renderer->pushClip(region.toRect());
        for (const Overlay* overlay : overlays_)
            overlay->render(*renderer, viewport);
        renderer->popClip();
    }
    return region;
}

} // namespace platform
