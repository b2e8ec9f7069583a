#include "platform/web/WebAdSdk.h"

#include "platform/adsdk/AdProtocol.h"
#include "platform/adsdk/BannerAnswer.h"
#include "platform/adsdk/UrlPolicy.h"

#include <array>
#include <vector>

namespace platform::web {

namespace sdk = platform::adsdk;
using ads::AdEvent;
using ads::AdEventKind;

struct WebAdSdk::Subscriptions {
    std::array<std::vector<ads::AdClient::Handler>, ads::kAdEventKindCount> handlers;
};

class WebAdSdk::Client final : public ads::AdClient {
  public:
    explicit Client(WebAdSdk& sdk) : sdk_(sdk), subs_(std::make_shared<Subscriptions>()) {}

    void subscribe(AdEventKind kind, Handler handler) override {
        subs_->handlers[std::size_t(kind)].push_back(std::move(handler));
    }
    void initialize() override {
        sdk_.post([s = &sdk_, subs = subs_](std::function<void()> done) {
            s->initializeJob(subs, std::move(done));
        });
    }
    void showBanner(std::string_view adUnitId, ads::BannerSize size,
                    ads::HorizontalAlignment horizontal, ads::VerticalAlignment vertical) override {
        sdk_.post([s = &sdk_, subs = subs_, unit = std::string(adUnitId), size, horizontal,
                   vertical](std::function<void()> done) {
            s->bannerJob(subs, unit, size, horizontal, vertical, std::move(done));
        });
    }

  private:
    WebAdSdk& sdk_;
    // Shared with operations under way; events hold it weakly, so a client
    // gone before its events arrive misses them.
    std::shared_ptr<Subscriptions> subs_;
};

WebAdSdk::WebAdSdk(sdk::AdSdkConfig config)
    : config_(std::move(config)),
      overlay_([this](const std::string& url) { openAdvertiser(url); }) {}

WebAdSdk::~WebAdSdk() = default;

std::unique_ptr<ads::AdClient> WebAdSdk::createClient() {
    return std::make_unique<Client>(*this);
}

void WebAdSdk::post(Job job) {
    jobs_.push_back(std::move(job));
    runNext();
}

void WebAdSdk::runNext() {
    if (running_ || jobs_.empty())
        return;
    running_ = true;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    job([this] {
        running_ = false;
        runNext();
    });
}

void WebAdSdk::queueEvent(const std::shared_ptr<Subscriptions>& to, AdEventKind kind,
                          std::string data, Delivery before) {
    queue_.push_back([weak = std::weak_ptr<Subscriptions>(to),
                      event = AdEvent::make(kind, std::move(data)), before = std::move(before)] {
        if (before)
            before();
        const std::shared_ptr<Subscriptions> subs = weak.lock();
        if (!subs)
            return;
        // A copy: a handler may subscribe more while the event goes round.
        const std::vector<ads::AdClient::Handler> handlers =
            subs->handlers[std::size_t(event.kind)];
        for (const ads::AdClient::Handler& handler : handlers)
            handler(event);
    });
    if (config_.wake)
        config_.wake();
}

int WebAdSdk::pump() {
    // Only what waits now: events queued by handlers wait for the next pump.
    std::size_t count = queue_.size();
    int delivered = 0;
    while (count-- > 0 && !queue_.empty()) {
        const Delivery next = std::move(queue_.front());
        queue_.pop_front();
        next();
        ++delivered;
    }
    return delivered;
}

void WebAdSdk::openAdvertiser(const std::string& url) {
    const std::shared_ptr<Subscriptions> owner = bannerOwner_.lock();
    if (!owner)
        return;
    // Checked when the banner loaded; checked again as this leaves the app.
    if (!sdk::checkUrl(url, sdk::UrlUse::Open).empty() || !config_.openUrl || !config_.openUrl(url))
        return;
    queueEvent(owner, AdEventKind::BannerOpened, url);
    queueEvent(owner, AdEventKind::BannerLeftApplication, url);
}

void WebAdSdk::initializeJob(const std::shared_ptr<Subscriptions>& to, std::function<void()> done) {
    const auto fail = [this, to, done](std::string reason) {
        initError_ = reason;
        queueEvent(to, AdEventKind::InitializationFailed, std::move(reason));
        done();
    };
    if (config_.serverUrl.empty())
        return fail("no ad server is configured");
    if (std::string why = sdk::checkUrl(config_.serverUrl, sdk::UrlUse::Fetch); !why.empty())
        return fail("the ad server cannot be used: " + why);
    fetch_.get(sdk::initUrl(config_.serverUrl), config_.fetch,
               [this, to, done, fail](sdk::FetchResult answer) {
                   if (!answer.ok())
                       return fail("the ad server cannot be reached: " + answer.error);
                   initError_.reset();
                   queueEvent(to, AdEventKind::InitializationSucceeded,
                              "ad server " + config_.serverUrl);
                   done();
               });
}

void WebAdSdk::bannerJob(const std::shared_ptr<Subscriptions>& to, const std::string& unitId,
                         ads::BannerSize size, ads::HorizontalAlignment horizontal,
                         ads::VerticalAlignment vertical, std::function<void()> done) {
    const auto fail = [this, to, done](const std::string& reason) {
        queueEvent(to, AdEventKind::BannerFailedToShow, reason);
        done();
    };
    if (std::string why = sdk::checkAdUnit(unitId); !why.empty())
        return fail(why);
    if (initError_)
        return fail("the SDK is not initialised: " + *initError_);

    // The answer, then its creative, then the browser's decoding of it.
    const auto decoded = [this, to, done, fail, unitId, size, horizontal,
                          vertical](const std::string& imageUrl, const std::string& click,
                                    engine::Result<engine::ImageBuffer> image) {
        if (!image)
            return fail(image.error().message + " (" + imageUrl + ")");
        // The pixels go to the overlay as the event that says they are there
        // is delivered.
        auto loaded = std::make_shared<sdk::LoadedBanner>(
            sdk::LoadedBanner{std::move(image).take(), click, size, horizontal, vertical});
        const std::string shown = "unit " + unitId + ", " + std::to_string(loaded->image.width()) +
                                  " x " + std::to_string(loaded->image.height()) +
                                  " creative from " + imageUrl;
        queueEvent(to, AdEventKind::BannerShown, shown,
                   [this, loaded, weak = std::weak_ptr<Subscriptions>(to)] {
                       overlay_.show(std::move(*loaded));
                       bannerOwner_ = weak;
                   });
        done();
    };
    const auto fetched = [this, fail, decoded](const std::string& imageUrl,
                                               const std::string& click, sdk::FetchResult image) {
        if (!image.ok())
            return fail(image.error);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.body.data());
        decoder_.decode({bytes, image.body.size()}, config_.creative,
                        [decoded, imageUrl, click](engine::Result<engine::ImageBuffer> pixels) {
                            decoded(imageUrl, click, std::move(pixels));
                        });
    };
    fetch_.get(sdk::bannerUrl(config_.serverUrl, unitId, size), config_.fetch,
               [this, fail, fetched](sdk::FetchResult answer) {
                   if (!answer.ok())
                       return fail(answer.error);
                   auto parsed = sdk::parseBannerAnswer(answer.body);
                   if (auto* why = std::get_if<std::string>(&parsed))
                       return fail(*why);
                   const sdk::BannerAnswer& banner = std::get<sdk::BannerAnswer>(parsed);
                   if (std::string why = sdk::checkUrl(banner.click, sdk::UrlUse::Open);
                       !why.empty())
                       return fail("the banner's click address cannot be opened: " + why);
                   const std::string imageUrl = sdk::resolveUrl(config_.serverUrl, banner.image);
                   if (std::string why = sdk::checkUrl(imageUrl, sdk::UrlUse::Fetch); !why.empty())
                       return fail("the banner's image cannot be fetched: " + why);
                   fetch_.get(imageUrl, config_.fetch,
                              [fetched, imageUrl, click = banner.click](sdk::FetchResult image) {
                                  fetched(imageUrl, click, std::move(image));
                              });
               });
}

} // namespace platform::web
