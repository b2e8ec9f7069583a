#include "platform/web/WebAdSdk.h"

#include "ads/AdUnitId.h"
#include "platform/adsdk/UrlPolicy.h"

#include <array>
#include <vector>

namespace platform::web {

struct WebAdSdk::Subscriptions {
    std::array<std::vector<ads::AdClient::Handler>, ads::kAdEventKindCount> handlers;
};

class WebAdSdk::Client final : public ads::AdClient {
  public:
    explicit Client(WebAdSdk& sdk) : sdk_(sdk), subs_(std::make_shared<Subscriptions>()) {}

    void subscribe(ads::AdEventKind kind, Handler handler) override {
        subs_->handlers[std::size_t(kind)].push_back(std::move(handler));
    }
    void initialize() override {
        if (sdk_.serverUrl_.empty())
            sdk_.initError_ = "no ad server is configured";
        else if (std::string why =
                     platform::adsdk::checkUrl(sdk_.serverUrl_, platform::adsdk::UrlUse::Fetch);
                 !why.empty())
            sdk_.initError_ = "the ad server cannot be used: " + why;
        else
            sdk_.initError_ = "the ad server cannot be reached: the browser build fetches no "
                              "banners yet";
        sdk_.queue(subs_, ads::AdEventKind::InitializationFailed, sdk_.initError_);
    }
    void showBanner(std::string_view adUnitId, ads::BannerSize, ads::HorizontalAlignment,
                    ads::VerticalAlignment) override {
        const std::string unit(adUnitId);
        if (!ads::isValidAdUnitId(unit))
            return sdk_.queue(subs_, ads::AdEventKind::BannerFailedToShow,
                              "the ad unit identifier \"" + unit.substr(0, 80) +
                                  "\" is not of the form ca-app-pub-<16 digits>/<10 digits>");
        sdk_.queue(subs_, ads::AdEventKind::BannerFailedToShow,
                   "the SDK is not initialised: " + sdk_.initError_);
    }

  private:
    WebAdSdk& sdk_;
    std::shared_ptr<Subscriptions> subs_;
};

WebAdSdk::WebAdSdk(std::string serverUrl, std::function<void()> wake)
    : serverUrl_(std::move(serverUrl)), wake_(std::move(wake)) {}

WebAdSdk::~WebAdSdk() = default;

std::unique_ptr<ads::AdClient> WebAdSdk::createClient() {
    return std::make_unique<Client>(*this);
}

void WebAdSdk::queue(const std::shared_ptr<Subscriptions>& to, ads::AdEventKind kind,
                     std::string data) {
    // A client gone before delivery drops its events.
    std::weak_ptr<Subscriptions> weak = to;
    queue_.push_back([weak, kind, data = std::move(data)] {
        const std::shared_ptr<Subscriptions> subs = weak.lock();
        if (!subs)
            return;
        const ads::AdEvent event = ads::AdEvent::make(kind, data);
        // Copied: a handler may subscribe more.
        const auto handlers = subs->handlers[std::size_t(kind)];
        for (const ads::AdClient::Handler& handler : handlers)
            handler(event);
    });
    if (wake_)
        wake_();
}

int WebAdSdk::pump() {
    std::size_t count = queue_.size();
    int delivered = 0;
    while (count-- > 0 && !queue_.empty()) {
        const std::function<void()> next = std::move(queue_.front());
        queue_.pop_front();
        next();
        ++delivered;
    }
    return delivered;
}

} // namespace platform::web
