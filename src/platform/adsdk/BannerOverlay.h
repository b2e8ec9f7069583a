#pragma once
// The banner as the SDK draws it: above the stage, in device pixels, at the
// alignment the app asked for (the bottom centre), with the parental gate's
// progress ring over it while it is held. Lives on the event thread only.

#include "ads/AdClient.h"
#include "engine/gfx/ImageBuffer.h"
#include "platform/adsdk/ParentalGate.h"
#include "platform/common/Overlay.h"

#include <functional>
#include <optional>
#include <string>

namespace adsdk {

struct LoadedBanner {
    engine::ImageBuffer image;
    std::string clickUrl; // checked: https
    ads::BannerSize size = ads::BannerSize::Smart;
    ads::HorizontalAlignment horizontal = ads::HorizontalAlignment::Centre;
    ads::VerticalAlignment vertical = ads::VerticalAlignment::Bottom;
};

class BannerOverlay final : public platform::Overlay {
  public:
    // Fills the strip around a creative narrower than the screen.
    static constexpr engine::Rgb24 kStripColor = 0xF4F4F4;
    static constexpr engine::Rgb24 kRingColor = 0xFFB300;

    // `clock` gives monotonic seconds, for the gate; `gateChanged` hears
    // when a hold starts or ends (the SDK then wakes the loop to move the
    // ring on).
    BannerOverlay(std::function<double()> clock, std::function<void(bool holding)> gateChanged);
    ~BannerOverlay() override;

    // Replaces whatever banner was shown.
    void show(LoadedBanner banner);
    bool showing() const { return banner_.has_value(); }
    // Device pixels per device-independent pixel (2 on a typical phone).
    void setDensity(double density) override;

    platform::DeviceRect takeDamage(const platform::StageViewport& viewport) override;
    void render(engine::Renderer& renderer, const platform::StageViewport& viewport) const override;

    // The pointer in device pixels. True when the banner takes the event, and
    // then the app must not see it: a press on the banner, and every move and
    // the release of that press.
    bool pointerDown(engine::Point device) override;
    bool pointerMove(engine::Point device) override;
    bool pointerUp(engine::Point device) override;

    bool gateHolding() const { return gate_.holding(); }
    // Moves the gate's ring on. Returns the advertiser's address once, when
    // the hold completes.
    std::optional<std::string> advance();

    // Where the banner was last laid out; empty before the first paint.
    platform::DeviceRect strip() const { return layout_ ? layout_->strip : platform::DeviceRect{}; }

  private:
    struct Layout {
        int deviceWidth = 0;
        int deviceHeight = 0;
        double density = 1;
        platform::DeviceRect strip;
        platform::DeviceRect creative;
    };

    // Lays the banner out for the viewport and rescales the creative when
    // the device or density changed; returns the strip before the change.
    platform::DeviceRect relayout(const platform::StageViewport& viewport) const;
    bool onBanner(engine::Point device) const;
    void damageStrip();
    // Damages the strip and reports a change of the gate's state.
    void gateStateChanged();

    std::function<double()> clock_;
    std::function<void(bool)> gateChanged_;
    std::optional<LoadedBanner> banner_;
    double density_ = 1;
    ParentalGate gate_;
    bool pressed_ = false;
    platform::DeviceRect damage_;
    bool damageAll_ = false;
    // A cache of the layout and the creative at its drawn size, rebuilt from
    // whatever viewport the painter passes.
    mutable std::optional<Layout> layout_;
    mutable std::optional<engine::ImageBuffer> scaled_;
};

} // namespace adsdk
