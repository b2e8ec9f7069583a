#pragma once
// The advertising SDK in the browser, under the desktop SDK's rules and in
// its words: the same server protocol and answer parsing, the same URL
// policy, bounds and creative checks, the same banner overlay and parental
// gate. Requests go out through the page's fetch (WebFetch), creatives are
// decoded by the browser (WebCreativeDecoder), one operation at a time in
// the order asked. Every event is queued and delivered by pump() on a later
// frame, one at a time, never inside the call that caused it.

#include "ads/AdClient.h"
#include "platform/adsdk/AdSdkConfig.h"
#include "platform/adsdk/BannerOverlay.h"
#include "platform/web/WebCreativeDecoder.h"
#include "platform/web/WebFetch.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::web {

class WebAdSdk final : public ads::AdSdk {
  public:
    // config.wake asks the page for a frame, in which pump() runs;
    // config.openUrl opens the advertiser's page once the gate is passed.
    explicit WebAdSdk(platform::adsdk::AdSdkConfig config);
    ~WebAdSdk() override;
    WebAdSdk(const WebAdSdk&) = delete;
    WebAdSdk& operator=(const WebAdSdk&) = delete;

    std::unique_ptr<ads::AdClient> createClient() override;

    // Delivers the events waiting now; returns how many.
    int pump();

    // The banner, drawn above the stage; it takes the pointer events that
    // land on it.
    platform::adsdk::BannerOverlay& overlay() { return overlay_; }
    const platform::adsdk::BannerOverlay& overlay() const { return overlay_; }

  private:
    class Client;
    struct Subscriptions;
    using Delivery = std::function<void()>;
    // An operation's steps; it calls `done` once it is over, and the next
    // operation starts.
    using Job = std::function<void(std::function<void()> done)>;

    void post(Job job);
    void runNext();
    void queueEvent(const std::shared_ptr<Subscriptions>& to, ads::AdEventKind kind,
                    std::string data, Delivery before = {});

    void initializeJob(const std::shared_ptr<Subscriptions>& to, std::function<void()> done);
    void bannerJob(const std::shared_ptr<Subscriptions>& to, const std::string& unitId,
                   ads::BannerSize size, ads::HorizontalAlignment horizontal,
                   ads::VerticalAlignment vertical, std::function<void()> done);
    void openAdvertiser(const std::string& url);

    platform::adsdk::AdSdkConfig config_;
    platform::adsdk::BannerOverlay overlay_;
    WebFetch fetch_;
    WebCreativeDecoder decoder_;
    // The client whose banner is shown: the gate's events go to it.
    std::weak_ptr<Subscriptions> bannerOwner_;
    // The outcome of the last initialisation.
    std::optional<std::string> initError_ = std::string("the SDK was not initialised");
    std::deque<Job> jobs_;
    bool running_ = false;
    std::deque<Delivery> queue_;
};

} // namespace platform::web
