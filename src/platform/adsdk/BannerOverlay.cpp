#include "platform/adsdk/BannerOverlay.h"

#include "engine/gfx/Path.h"
#include "engine/gfx/RenderBackend.h"
#include "platform/adsdk/BannerLayout.h"

#include <cmath>

namespace adsdk {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRingSegments = 72;

// An arc from the top, clockwise, as line segments.
engine::Path arc(engine::Point centre, double radius, double fraction) {
    engine::Path path;
    const int segments = std::max(1, int(std::ceil(kRingSegments * fraction)));
    for (int i = 0; i <= segments; ++i) {
        const double angle = -kPi / 2 + 2 * kPi * fraction * i / segments;
        const engine::Point p{centre.x + radius * std::cos(angle),
                              centre.y + radius * std::sin(angle)};
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    return path;
}

} // namespace

BannerOverlay::BannerOverlay(std::function<double()> clock,
                             std::function<void(bool holding)> gateChanged)
    : clock_(std::move(clock)), gateChanged_(std::move(gateChanged)) {}

BannerOverlay::~BannerOverlay() = default;

void BannerOverlay::show(LoadedBanner banner) {
    banner_ = std::move(banner);
    if (gate_.holding()) {
        gate_.cancel();
        gateStateChanged();
    }
    layout_.reset();
    scaled_.reset();
    damageAll_ = true;
}

void BannerOverlay::setDensity(double density) {
    if (!(density > 0) || density == density_)
        return;
    density_ = density;
    damageAll_ = true;
}

platform::DeviceRect BannerOverlay::relayout(const platform::StageViewport& viewport) const {
    const platform::DeviceRect before = strip();
    if (!banner_)
        return before;
    if (layout_ && layout_->deviceWidth == viewport.deviceWidth() &&
        layout_->deviceHeight == viewport.deviceHeight() && layout_->density == density_)
        return before;
    Layout l;
    l.deviceWidth = viewport.deviceWidth();
    l.deviceHeight = viewport.deviceHeight();
    l.density = density_;
    l.strip = bannerStrip(banner_->size, banner_->horizontal, banner_->vertical, l.deviceWidth,
                          l.deviceHeight, density_);
    l.creative =
        creativeRect(l.strip, banner_->image.width(), banner_->image.height(), banner_->horizontal);
    layout_ = l;
    scaled_.reset();
    if (!l.creative.empty())
        scaled_ = engine::scaledImage(banner_->image, l.creative.w, l.creative.h);
    return before;
}

platform::DeviceRect BannerOverlay::takeDamage(const platform::StageViewport& viewport) {
    const platform::DeviceRect before = relayout(viewport);
    platform::DeviceRect d = damage_;
    damage_ = {};
    if (damageAll_ || !(before == strip()))
        d = d.united(before).united(strip());
    damageAll_ = false;
    return d.intersected(viewport.deviceArea());
}

void BannerOverlay::render(engine::Renderer& renderer,
                           const platform::StageViewport& viewport) const {
    relayout(viewport);
    if (!banner_ || !layout_ || layout_->strip.empty())
        return;
    const Layout& l = *layout_;
    renderer.clear(l.strip.toRect(), engine::Color::fromRgb24(kStripColor));
    // A backend without bitmaps shows the strip alone.
    if (scaled_)
        (void)renderer.drawImage(*scaled_, l.creative.x, l.creative.y);
    if (!gate_.holding())
        return;

    renderer.setTransform({});
    engine::Path dim;
    const engine::Rect s = l.strip.toRect();
    dim.moveTo({s.x, s.y});
    dim.lineTo({s.right(), s.y});
    dim.lineTo({s.right(), s.bottom()});
    dim.lineTo({s.x, s.bottom()});
    dim.close();
    renderer.fillPath(dim, engine::Color::fromRgb24(0x000000, 110), engine::FillRule::NonZero);

    const engine::Point centre{s.x + s.w / 2, s.y + s.h / 2};
    const double radius = s.h * 0.32;
    engine::StrokeStyle style;
    style.width = std::max(2.0, s.h * 0.12);
    style.cap = engine::LineCap::Round;
    style.join = engine::LineJoin::Round;
    renderer.strokePath(arc(centre, radius, 1), engine::Color::fromRgb24(0xFFFFFF, 170), style);
    const double progress = gate_.progress(clock_());
    if (progress > 0)
        renderer.strokePath(arc(centre, radius, progress), engine::Color::fromRgb24(kRingColor),
                            style);
}

bool BannerOverlay::onBanner(engine::Point device) const {
    if (!banner_ || !layout_)
        return false;
    const platform::DeviceRect& s = layout_->strip;
    return device.x >= s.x && device.x < s.right() && device.y >= s.y && device.y < s.bottom();
}

void BannerOverlay::damageStrip() {
    damage_ = damage_.united(strip());
}

void BannerOverlay::gateStateChanged() {
    damageStrip();
    if (gateChanged_)
        gateChanged_(gate_.holding());
}

bool BannerOverlay::pointerDown(engine::Point device) {
    if (pressed_ || !onBanner(device))
        return false;
    pressed_ = true;
    gate_.press(clock_());
    gateStateChanged();
    return true;
}

bool BannerOverlay::pointerMove(engine::Point device) {
    if (!pressed_)
        return false;
    if (gate_.holding() && !onBanner(device)) {
        gate_.cancel();
        gateStateChanged();
    }
    return true;
}

bool BannerOverlay::pointerUp(engine::Point) {
    if (!pressed_)
        return false;
    pressed_ = false;
    if (gate_.holding()) {
        gate_.cancel();
        gateStateChanged();
    }
    return true;
}

std::optional<std::string> BannerOverlay::advance() {
    if (!gate_.holding())
        return std::nullopt;
    damageStrip();
    if (!gate_.completes(clock_()))
        return std::nullopt;
    gateStateChanged();
    return banner_->clickUrl;
}

} // namespace adsdk
