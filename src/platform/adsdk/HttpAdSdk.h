#pragma once
// The advertising SDK over HTTP: network work on a worker thread, every
// event queued and delivered on the app's event thread by pump(), one at a
// time. The app never waits on the network: no call here blocks on it.

#include "ads/AdClient.h"
#include "platform/adsdk/AdSdkConfig.h"
#include "platform/adsdk/AdWorker.h"
#include "platform/adsdk/BannerOverlay.h"
#include "platform/adsdk/HttpFetch.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform::adsdk {

class HttpAdSdk final : public ads::AdSdk {
  public:
    explicit HttpAdSdk(AdSdkConfig config);
    // Stops the worker, cancelling a transfer under way. Clients must not be
    // used afterwards.
    ~HttpAdSdk() override;
    HttpAdSdk(const HttpAdSdk&) = delete;
    HttpAdSdk& operator=(const HttpAdSdk&) = delete;

    std::unique_ptr<ads::AdClient> createClient() override;

    // Event thread: delivers the events waiting now, one at a time. Returns
    // how many events were delivered.
    int pump();
    // How many events wait for pump().
    std::size_t pendingEvents() const;

    // The banner, drawn above the stage; it takes the pointer events that
    // land on it.
    const BannerOverlay& overlay() const { return overlay_; }
    BannerOverlay& overlay() { return overlay_; }

  private:
    class Client;
    struct Subscriptions;
    using Delivery = std::function<void()>;

    // Queue a delivery and wake the event thread.
    void deliver(Delivery delivery);
    // Queue an event for a client's handlers; `before` runs on the event
    // thread just ahead of them.
    void queueEvent(const std::shared_ptr<Subscriptions>& to, ads::AdEventKind kind,
                    std::string data, Delivery before = {});

    // Worker-thread steps of the operations.
    void initializeJob(const std::shared_ptr<Subscriptions>& to, const StopSignal& stop);
    void bannerJob(const std::shared_ptr<Subscriptions>& to, const std::string& unitId,
                   ads::BannerSize size, ads::HorizontalAlignment horizontal,
                   ads::VerticalAlignment vertical, const StopSignal& stop);
    void openAdvertiser(const std::string& url);

    AdSdkConfig config_;
    CurlLibrary curl_;
    BannerOverlay overlay_;
    // The client whose banner is shown: the gate's events go to it.
    std::weak_ptr<Subscriptions> bannerOwner_;

    mutable std::mutex queueMutex_;
    std::deque<Delivery> queue_;

    // Worker thread only: the outcome of the last initialisation.
    std::optional<std::string> initError_ = std::string("the SDK was not initialised");

    AdWorker worker_; // last: its thread stops first, before the rest goes
};

} // namespace platform::adsdk
