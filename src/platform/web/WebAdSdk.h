#pragma once
// The advertising SDK in the browser, under the desktop SDK's rules. With no
// ad server configured (COLOURING_AD_SERVER empty, the default) it reports
// what the desktop reports: initialisation fails with "no ad server is
// configured" and the banner fails to show for that reason. Events are
// queued and delivered by pump() on a later frame, never inside the call
// that caused them, as on the desktop.

#include "ads/AdClient.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace platform::web {

class WebAdSdk final : public ads::AdSdk {
  public:
    // `wake` asks the page for a frame, in which pump() runs.
    WebAdSdk(std::string serverUrl, std::function<void()> wake);
    ~WebAdSdk() override;

    std::unique_ptr<ads::AdClient> createClient() override;

    // Delivers the events waiting now; returns how many.
    int pump();

  private:
    class Client;
    struct Subscriptions;

    void queue(const std::shared_ptr<Subscriptions>& to, ads::AdEventKind kind, std::string data);

    std::string serverUrl_;
    std::function<void()> wake_;
    std::string initError_ = "the SDK was not initialised";
    std::deque<std::function<void()>> queue_;
};

} // namespace platform::web
