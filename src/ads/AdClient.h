#pragma once
// The advertising SDK as the banner host uses it: exactly four operations.
// create client (AdSdk::createClient), subscribe, initialise, show banner.
// An implementation reports every outcome as an event, delivered on the
// app's event thread one at a time; none of these calls waits for the
// network.

#include "ads/AdEvent.h"

#include <functional>
#include <memory>
#include <string_view>

namespace ads {

// Smart: full screen width at a height the SDK picks for the screen.
// Standard: 320 x 50 device-independent pixels.
enum class BannerSize { Smart, Standard };
enum class HorizontalAlignment { Left, Centre, Right };
enum class VerticalAlignment { Top, Centre, Bottom };

class AdClient {
  public:
    using Handler = std::function<void(const AdEvent&)>;

    virtual ~AdClient() = default;

    // Calls `handler` for every later event of `kind`, in subscription order
    // when several handlers share a kind. There is no unsubscribing.
    virtual void subscribe(AdEventKind kind, Handler handler) = 0;
    // Starts the SDK; reports InitializationSucceeded or InitializationFailed.
    virtual void initialize() = 0;
    // Loads a banner for the unit and places it itself; reports BannerShown
    // or BannerFailedToShow.
    virtual void showBanner(std::string_view adUnitId, BannerSize size,
                            HorizontalAlignment horizontal, VerticalAlignment vertical) = 0;
};

class AdSdk {
  public:
    virtual ~AdSdk() = default;
    // A client that accepts subscriptions; it may outlive pending events,
    // which are then dropped.
    virtual std::unique_ptr<AdClient> createClient() = 0;
};

} // namespace ads
