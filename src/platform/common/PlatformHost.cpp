#include "platform/common/PlatformHost.h"

#include "platform/common/BitmapSurface.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace platform {

namespace {

// The size of bitmap for a device: the device's own, or scaled down
// uniformly until its longer side is maxSide and, when maxPixels is above
// 0, it holds no more than maxPixels.
struct BitmapSize {
    int width = 0;
    int height = 0;
};

BitmapSize bitmapFor(int width, int height, int maxSide, long long maxPixels) {
    const int longest = std::max(width, height);
    const double pixels = double(width) * double(height);
    const double bySide = longest > maxSide ? double(maxSide) / longest : 1.0;
    if (maxPixels > 0 && pixels * bySide * bySide > double(maxPixels)) {
        // Rounded down, so the area stays within its limit.
        const double scale = std::sqrt(double(maxPixels) / pixels);
        const auto side = [&](int v) {
            return std::clamp(static_cast<int>(std::floor(v * scale)), 1, maxSide);
        };
        return {side(width), side(height)};
    }
    if (bySide >= 1.0)
        return {width, height};
    const auto side = [&](int v) {
        return std::clamp(static_cast<int>(std::lround(v * bySide)), 1, maxSide);
    };
    return {side(width), side(height)};
}

} // namespace

engine::Result<std::unique_ptr<Host>> Host::create(std::span<const std::uint8_t> artworkBytes,
                                                   HostOptions options) {
    auto created = app::App::create(artworkBytes, options.artworkCheck);
    if (!created) {
        std::string message = "the artwork cannot run the app:";
        for (const std::string& e : created.error())
            message += "\n  " + e;
        return engine::Error{message};
    }
    std::unique_ptr<app::App> theApp = std::move(created).take();
    // The tick schedule divides by it.
    if (!(theApp->frameRate() > 0)) {
        std::ostringstream message;
        message << "the artwork's frame rate is " << theApp->frameRate() << "; it must be above 0";
        return engine::Error{message.str()};
    }
    return std::unique_ptr<Host>(new Host(std::move(theApp), options));
}

Host::Host(std::unique_ptr<app::App> app, HostOptions options)
    : app_(std::move(app)), options_(options), painter_(*app_, options.paintThreads),
      clock_(app_->frameRate()) {
    painter_.setStaticLayers(options.staticLayers);
    // Only a backend that keeps forms has work to do ahead.
    if (painter_.strokeForms().budget() > 0)
        ahead_.emplace(*app_, painter_.strokeForms(),
                       options.paintThreads > 1 ? AheadWork::Mode::Worker : AheadWork::Mode::Steps);
}

void Host::addOverlay(Overlay& overlay) {
    overlay.setDensity(density_);
    painter_.addOverlay(overlay);
    overlays_.push_back(&overlay);
}

void Host::wake() {
    for (const auto& handler : wakeHandlers_)
        handler();
}

void Host::setMaxBitmapSide(int side) {
    options_.maxBitmapSide = std::max(side, 1);
}

bool Host::resize(int deviceWidth, int deviceHeight, double density) {
    deviceWidth = std::max(deviceWidth, 0);
    deviceHeight = std::max(deviceHeight, 0);
    const BitmapSize size =
        bitmapFor(deviceWidth, deviceHeight, options_.maxBitmapSide, options_.maxBitmapPixels);
    const bool changed =
        size.width != viewport_.deviceWidth() || size.height != viewport_.deviceHeight();
    const bool scaledDown = size.width != deviceWidth || size.height != deviceHeight;
    if (scaledDown && !toldScaledDown_ && options_.notices) {
        *options_.notices << "colouring_book: the " << deviceWidth << "x" << deviceHeight
                          << " screen is drawn at " << size.width << "x" << size.height
                          << ", the most it can show, and scaled up\n";
        toldScaledDown_ = true;
    }
    scaleX_ = deviceWidth > 0 ? double(size.width) / deviceWidth : 1;
    scaleY_ = deviceHeight > 0 ? double(size.height) / deviceHeight : 1;
    // A scaled-down bitmap has fewer pixels per device-independent pixel.
    density_ = (density > 0 ? density : 1) * scaleX_;
    for (Overlay* overlay : overlays_)
        overlay->setDensity(density_);
    if (!changed)
        return false;
    viewport_ = StageViewport(size.width, size.height, app_->artwork());
    bitmap_.reset();
    paintAll_ = true;
    return true;
}

DeviceRect Host::paint(Repaint mode) {
    if (viewport_.deviceArea().empty())
        return {};
    if (!bitmap_) {
        bitmap_.emplace(viewport_.deviceWidth(), viewport_.deviceHeight());
        paintAll_ = true;
    }
    BitmapSurface surface(*bitmap_);
    return paint(surface, mode);
}

DeviceRect Host::paint(PaintSurface& surface, Repaint mode) {
    if (viewport_.deviceArea().empty() || surface.width() != viewport_.deviceWidth() ||
        surface.height() != viewport_.deviceHeight())
        return {};
    if (paintAll_)
        mode = Repaint::Full;
    paintAll_ = false;
    const DeviceRect painted = painter_.paint(surface, viewport_, mode);
    if (ahead_)
        ahead_->follow(app_->framesAhead(), viewport_.stageToDevice(), viewport_.artArea());
    return painted;
}

bool Host::idle() {
    return ahead_ && ahead_->step();
}

void Host::finishIdleWork() {
    if (ahead_)
        ahead_->finish();
}

engine::ImageBuffer Host::snapshot(int width, int height) {
    engine::ImageBuffer image(width, height);
    const StageViewport viewport(width, height, app_->artwork());
    BitmapSurface surface(image);
    painter_.paint(surface, viewport, Repaint::Snapshot);
    return image;
}

bool Host::pointerDown(PointerSource source, engine::Point device) {
    if (!pointer_.press(source))
        return false;
    deliver(Phase::Down, toBitmap(device));
    return true;
}

bool Host::pointerMove(PointerSource source, engine::Point device) {
    if (!pointer_.move(source))
        return false;
    deliver(Phase::Move, toBitmap(device));
    return true;
}

bool Host::pointerUp(PointerSource source, engine::Point device) {
    if (!pointer_.release(source))
        return false;
    deliver(Phase::Up, toBitmap(device));
    return true;
}

bool Host::cancelPointer() {
    // No press stays held down that would block new ones.
    if (!pointer_.cancel())
        return false;
    deliverCancel();
    return true;
}

bool Host::cancelPointer(PointerSource source) {
    if (!pointer_.release(source))
        return false;
    deliverCancel();
    return true;
}

void Host::deliverCancel() {
    for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it)
        if ((*it)->pointerCancel())
            return;
    app_->pointerCancel();
}

void Host::deliver(Phase phase, engine::Point bitmapPoint) {
    for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it) {
        Overlay& overlay = **it;
        const bool taken = phase == Phase::Down   ? overlay.pointerDown(bitmapPoint)
                           : phase == Phase::Move ? overlay.pointerMove(bitmapPoint)
                                                  : overlay.pointerUp(bitmapPoint);
        if (taken)
            return;
    }
    const engine::Point stage = viewport_.toStage(bitmapPoint);
    switch (phase) {
    case Phase::Down:
        app_->pointerDown(stage);
        break;
    case Phase::Move:
        app_->pointerMove(stage);
        break;
    case Phase::Up:
        app_->pointerUp(stage);
        break;
    }
}

int Host::runDueTicks(double nowSeconds) {
    for (Overlay* overlay : overlays_)
        overlay->advance(nowSeconds);
    if (!app_->wantsTicks()) {
        clock_.stop();
        return 0;
    }
    if (!clock_.running())
        clock_.start(nowSeconds);
    const int due = clock_.due(nowSeconds);
    int ran = 0;
    for (; ran < due && app_->wantsTicks(); ++ran)
        app_->tick();
    return ran;
}

WaitHint Host::waitHint(double nowSeconds) {
    // The soonest an overlay wants the time again.
    std::optional<double> overlayWait;
    for (const Overlay* overlay : overlays_)
        if (const std::optional<double> w = overlay->untilChange())
            overlayWait = std::min(overlayWait.value_or(*w), *w);
    const auto soonest = [&](double wait) {
        if (overlayWait)
            wait = std::min(wait, *overlayWait);
        return wait > 0 ? WaitHint::after(wait) : WaitHint::none();
    };
    if (!app_->wantsTicks()) {
        clock_.stop();
        return overlayWait ? soonest(*overlayWait) : WaitHint::forever();
    }
    if (!clock_.running())
        clock_.start(nowSeconds);
    return soonest(clock_.untilNext(nowSeconds));
}

} // namespace platform
