#pragma once
// Repaints the app onto a surface (PaintSurface.h: a device bitmap, or the
// browser's canvas): only what changed since the last paint, or everything
// after the surface was re-created. The caller then shows just the returned
// rectangle. On a surface that allows it, a large repaint is drawn in
// horizontal bands on several threads at once, so a full tablet-sized frame
// fits in one display refresh.

#include "app/App.h"
#include "engine/display/StaticLayers.h"
#include "engine/geom/Color.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/StrokeForms.h"
#include "platform/common/BandPlan.h"
#include "platform/common/DeviceRect.h"
#include "platform/common/Overlay.h"
#include "platform/common/PaintSurface.h"
#include "platform/common/StageViewport.h"
#include "platform/common/WorkerPool.h"

#include <optional>
#include <vector>

namespace platform {

enum class Repaint {
    Damaged,  // what changed since the last paint
    Full,     // everything, after the surface was re-created or lost
    Snapshot, // everything, onto a surface of its own: the damage stays for
              // the next Damaged paint of the shown one
};

class FramePainter {
  public:
    // The colour of the stage under the artwork. The bars around the stage,
    // when the device's shape is not the stage's, continue the stage's own
    // edges (StageBars.h).
    static constexpr engine::Color kStageColor = engine::Color::fromRgb24(0xFFFFFF);

    // Repaints of at least this many device pixels are drawn in bands; below
    // it, handing out the work costs more than it saves. (A full redraw at
    // the stage's own 640x480 already gains from bands: its paths cost more
    // than its pixels.)
    static constexpr int kBandedPixels = 100'000;
    // More threads than this gain little on a frame and take cores from the
    // rest of the system.
    static constexpr int kMaxThreads = 8;
    // How many times a repaint on a surface exact only whole grows its
    // damage to hold the standing paths it reaches, before it paints
    // everything instead.
    static constexpr int kStandingRounds = 4;

    // The threads a painter uses on a process that may run on `cores`
    // cores: one per core, up to kMaxThreads. On one core that is the
    // caller alone, which paints directly and starts no worker.
    static int threadsForCores(int cores);
    // The threads a painter uses unless told otherwise: threadsForCores of
    // the cores this process may run on (its affinity, not the machine's).
    static int defaultThreads();

    // threads: how many threads may draw one repaint, the caller's included;
    // 1 draws everything on the caller. The extra threads start at the first
    // large repaint and live as long as the painter.
    explicit FramePainter(app::App& app, int threads = defaultThreads());

    // Overlays draw in the order added, above the stage. Each must outlive
    // the painter.
    void addOverlay(Overlay& overlay) { overlays_.push_back(&overlay); }

    // Takes the app's and the overlays' damage and redraws it onto target,
    // which is viewport.deviceWidth() x deviceHeight(). Full and Snapshot
    // repaint the whole surface, bars included. Returns the device
    // pixels repainted, empty when nothing changed.
    DeviceRect paint(PaintSurface& target, const StageViewport& viewport, Repaint mode);
    // The same onto a surface made for this paint alone (a BitmapSurface
    // over a bitmap).
    DeviceRect paint(PaintSurface&& target, const StageViewport& viewport, Repaint mode) {
        return paint(target, viewport, mode);
    }

    // Whether what stands still is kept in a device-resolution bitmap (on
    // unless turned off; see engine/display/StaticLayers.h). Frames come out
    // the same either way.
    void setStaticLayers(bool on) { useLayers_ = on; }
    // Whether bands are cut where earlier repaints' costs balance (the
    // default) or evenly. The cut rows then follow the machine's load, and
    // a band's edge may move an anti-aliased pixel on it by a few levels, so
    // tests that compare frames across painters cut evenly.
    void setBalancedBands(bool on) { balanceBands_ = on; }
    const engine::StaticLayers& staticLayers() const { return layers_; }
    // The strokes the stage's renderers draw from (engine/gfx/StrokeForms.h);
    // a screen's outlines may be prepared in it ahead of their first paint,
    // from any thread.
    engine::StrokeForms& strokeForms() { return strokeForms_; }
    const engine::StrokeForms& strokeForms() const { return strokeForms_; }
    // Whether the last repaint drew only within its damage's own pixels
    // rather than across the stage's whole rows (see StaticLayers).
    bool keptToDamage() const { return keptToDamage_; }
    // The stage pixels the last repaint's damage held, whatever it drew
    // across.
    double damagedPixels() const { return damagedPixels_; }

  private:
    // Draws the part of the stage being repainted in bands.
    void paintStageInBands(PaintSurface& target, const StageViewport& viewport,
                           const DeviceRect& stagePart, const engine::Region& pieces);
    // Clears and draws the stage within the pieces, which lie in stagePart,
    // a part of its area.
    void paintStage(engine::Renderer& renderer, const StageViewport& viewport,
                    const DeviceRect& stagePart, const engine::Region& pieces) const;

    app::App& app_;
    std::vector<Overlay*> overlays_;
    int threads_;
    std::optional<WorkerPool> pool_;
    engine::StaticLayers layers_;
    engine::StrokeForms strokeForms_;
    bool useLayers_ = true;
    bool balanceBands_ = true;
    bool keptToDamage_ = false;
    // Whether paths of a repaint kept to its damage are drawn under the whole
    // stage's clip, as a full repaint draws them (PaintSurface::exactOnlyWhole).
    bool clipToWholeStage_ = false;
    double damagedPixels_ = 0;
    BandPlan bandPlan_;
};

} // namespace platform
