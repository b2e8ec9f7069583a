#pragma once
// The one host every platform drives. It owns the app and everything a
// platform would otherwise repeat: the bitmap the frame is painted into (or
// the platform's own surface, the browser's canvas) and its painter, the overlays above the stage,
// the one-pointer rule and the tick schedule. A platform only translates: its pointer events into
// pointerDown/Move/Up in device pixels, its clock into runDueTicks, its
// window into resize, and it shows the rectangle paint() returns and sleeps
// as waitHint() says. src/platform/README.md lists the whole contract.
//
// Never reads a clock or sleeps: every time is given by the platform.

#include "app/App.h"
#include "engine/base/Result.h"
#include "engine/geom/Geometry.h"
#include "engine/gfx/ImageBuffer.h"
#include "platform/common/AheadWork.h"
#include "platform/common/DeviceRect.h"
#include "platform/common/FrameClock.h"
#include "platform/common/FramePainter.h"
#include "platform/common/Overlay.h"
#include "platform/common/PaintSurface.h"
#include "platform/common/PrimaryPointer.h"
#include "platform/common/StageViewport.h"

#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// How long the platform may sleep before it must call the host again;
// pointer events and wakes always end the sleep early.
struct WaitHint {
    enum class Kind {
        None,    // call runDueTicks at once: a tick is due
        Seconds, // a tick (or an overlay's time) is due in `seconds`
        Forever, // playback is stopped: only input or a wake changes anything
    };
    Kind kind = Kind::Forever;
    double seconds = 0; // Kind::Seconds only; above 0

    constexpr bool operator==(const WaitHint&) const = default;
    static constexpr WaitHint none() { return {Kind::None, 0}; }
    static constexpr WaitHint after(double seconds) { return {Kind::Seconds, seconds}; }
    static constexpr WaitHint forever() { return {Kind::Forever, 0}; }
};

struct HostOptions {
    // Threads that may draw one repaint (see FramePainter). One draws every
    // pixel the same on every machine, as the headless driver needs.
    int paintThreads = FramePainter::defaultThreads();
    // The longest side of bitmap the platform can show (a texture limit).
    // A larger device is drawn into a bitmap scaled down to fit, which the
    // platform scales back up as it shows it.
    int maxBitmapSide = 8192;
    // The most pixels the bitmap may hold (an area limit, as a browser's
    // canvas has); 0 for none beyond the side's. A larger device is scaled
    // down to fit in the same way.
    long long maxBitmapPixels = 0;
    // Whether the painter keeps what stands still in bitmaps of its own
    // (FramePainter::setStaticLayers); frames come out the same either way.
    bool staticLayers = true;
    // How much of the artwork is checked before the app starts: a platform
    // whose artwork the build checked screen by screen (the browser's
    // embedded artwork, where every screen entered costs the first frame)
    // only decodes it.
    app::App::Check artworkCheck = app::App::Check::Screens;
    // Where the host says, once, that it scaled the bitmap down; null for
    // nowhere. Never standard error, which carries the advertising trace
    // alone.
    std::ostream* notices = nullptr;
};

class Host {
  public:
    // Decodes the artwork and builds the app on it. Fails, listing every
    // problem, when the artwork cannot run the app or has no frame rate.
    static engine::Result<std::unique_ptr<Host>> create(std::span<const std::uint8_t> artworkBytes,
                                                        HostOptions options = {});

    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    app::App& app() { return *app_; }
    const app::App& app() const { return *app_; }

    // Overlays draw above the stage in the order added and see pointer
    // events before the app, the last added first. Each must outlive the
    // host's use.
    void addOverlay(Overlay& overlay);
    // Work that other threads ask for through the platform's wake (the
    // advertising SDK's events), run on the platform's thread by wake().
    void onWake(std::function<void()> handler) { wakeHandlers_.push_back(std::move(handler)); }
    // The platform's thread was woken: runs every wake handler.
    void wake();

    // The device the frame is shown on, in its own pixels, and its density
    // (device pixels per device-independent pixel). Returns whether the
    // bitmap changed size, after which the platform must show all of it.
    bool resize(int deviceWidth, int deviceHeight, double density = 1);
    // Lowers or raises HostOptions::maxBitmapSide, applied from the next
    // resize on.
    void setMaxBitmapSide(int side);
    int maxBitmapSide() const { return options_.maxBitmapSide; }
    // Turns the painter's cached layers on or off (HostOptions::staticLayers),
    // from the next paint on.
    void setStaticLayers(bool on) { painter_.setStaticLayers(on); }
    // Whether the device has any area to paint (not while minimised).
    bool drawable() const { return !viewport_.deviceArea().empty(); }

    // The stage fitted into the bitmap, in bitmap pixels: those of the device
    // unless it is larger than the platform can show.
    const StageViewport& viewport() const { return viewport_; }
    // Bitmap pixels per device pixel: 1 unless the bitmap was scaled down.
    double bitmapScale() const { return scaleX_; }
    // The device pixel that shows a stage point: where a platform's pointer
    // would be reported over it.
    engine::Point deviceFromStage(engine::Point stage) const {
        const engine::Point b = viewport_.toDevice(stage);
        return {b.x / scaleX_, b.y / scaleY_};
    }
    // The painted frame; null before the first paint after a resize, or
    // while the device has no area.
    const engine::ImageBuffer* bitmap() const { return bitmap_ ? &*bitmap_ : nullptr; }

    // Pointer events in device pixels from one physical contact. Each returns
    // whether it was used: false when the one-pointer rule ignores it (a
    // second finger, a release without its press).
    bool pointerDown(PointerSource source, engine::Point device);
    bool pointerMove(PointerSource source, engine::Point device);
    bool pointerUp(PointerSource source, engine::Point device);
    // Ends a press whose release will never come (focus lost, the app sent
    // to the background) where the pointer was last seen, without acting:
    // an open stroke ends there, and no click, gate key or banner tap comes
    // of it. Returns whether a press was pending.
    bool cancelPointer();
    // The same for one contact that the system took (a browser's
    // pointercancel): ignored unless that contact holds the press.
    bool cancelPointer(PointerSource source);
    bool pointerIsDown() const { return pointer_.isDown(); }

    // Gives the overlays the time, then runs the ticks due by nowSeconds on
    // the platform's monotonic clock.
    // Playback that just started waits one period for its first tick, as the
    // frame it entered has not been seen yet. Returns the ticks run.
    int runDueTicks(double nowSeconds);
    // One tick now, whatever the clock: the headless driver's frame step.
    void tick() { app_->tick(); }
    // How long the platform may sleep from nowSeconds: until the next tick
    // or the soonest time an overlay asked for.
    WaitHint waitHint(double nowSeconds);

    // Repaints what changed (everything on Repaint::Full, or when the bitmap
    // is new) into bitmap(). Returns the bitmap pixels to show; empty when
    // nothing changed or the device has no area, the damage then waiting for
    // a later paint.
    DeviceRect paint(Repaint mode);
    // The same onto the platform's own surface instead of bitmap(), which is
    // then never made: one of viewport().deviceWidth() x deviceHeight() that
    // keeps what was painted on it (the browser's canvas). After a resize
    // everything is painted. A surface of another size paints nothing.
    DeviceRect paint(PaintSurface& surface, Repaint mode);
    // The whole frame painted into a bitmap of its own of any size, the
    // damage left for the next paint(): screenshots.
    engine::ImageBuffer snapshot(int width, int height);

    // Work for a standing screen: preparing the first paint of the screens
    // it leads to (AheadWork.h). With more than one paint thread a worker of
    // the host's does it as soon as the screen is painted, and this does
    // nothing. Otherwise the platform calls this when it has nothing due
    // (before it would sleep without end), and each call prepares one
    // screen: while it returns true, the platform checks for events and
    // calls again.
    bool idle();
    // Returns once the work for the screen shown is done: benchmarks.
    void finishIdleWork();
    // The strokes prepared for the painter, and what they take.
    const engine::StrokeForms& strokeForms() const { return painter_.strokeForms(); }

  private:
    enum class Phase { Down, Move, Up };

    Host(std::unique_ptr<app::App> app, HostOptions options);
    // Offers a pointer event in bitmap pixels to the overlays, then to the app.
    void deliver(Phase phase, engine::Point bitmapPoint);
    // Tells the overlays, then the app, that the press was cancelled.
    void deliverCancel();
    engine::Point toBitmap(engine::Point device) const {
        return {device.x * scaleX_, device.y * scaleY_};
    }

    std::unique_ptr<app::App> app_;
    HostOptions options_;
    FramePainter painter_;
    // After the painter, whose forms it fills, and the app it reads: it stops
    // before either goes.
    std::optional<AheadWork> ahead_;
    FrameClock clock_;
    PrimaryPointer pointer_;
    std::vector<Overlay*> overlays_;
    std::vector<std::function<void()>> wakeHandlers_;

    StageViewport viewport_{0, 0, 0, 0};
    double scaleX_ = 1, scaleY_ = 1; // bitmap pixels per device pixel
    double density_ = 1;             // of the bitmap
    std::optional<engine::ImageBuffer> bitmap_;
    bool paintAll_ = true;
    bool toldScaledDown_ = false;
};

} // namespace platform
