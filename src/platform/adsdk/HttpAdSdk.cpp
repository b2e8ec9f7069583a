#include "platform/adsdk/HttpAdSdk.h"

#include "platform/adsdk/AdProtocol.h"
#include "platform/adsdk/BannerAnswer.h"
#include "platform/adsdk/PngCreative.h"
#include "platform/adsdk/UrlPolicy.h"

#include <array>

namespace platform::adsdk {

using ads::AdEvent;
using ads::AdEventKind;

struct HttpAdSdk::Subscriptions {
    std::array<std::vector<ads::AdClient::Handler>, ads::kAdEventKindCount> handlers;
};

class HttpAdSdk::Client final : public ads::AdClient {
  public:
    explicit Client(HttpAdSdk& sdk) : sdk_(sdk), subs_(std::make_shared<Subscriptions>()) {}

    void subscribe(AdEventKind kind, Handler handler) override {
        subs_->handlers[std::size_t(kind)].push_back(std::move(handler));
    }

    void initialize() override {
        sdk_.worker_.post([this_sdk = &sdk_, subs = subs_](const StopSignal& stop) {
            this_sdk->initializeJob(subs, stop);
        });
    }

    void showBanner(std::string_view adUnitId, ads::BannerSize size,
                    ads::HorizontalAlignment horizontal, ads::VerticalAlignment vertical) override {
        sdk_.worker_.post([this_sdk = &sdk_, subs = subs_, unit = std::string(adUnitId), size,
                           horizontal, vertical](const StopSignal& stop) {
            this_sdk->bannerJob(subs, unit, size, horizontal, vertical, stop);
        });
    }

  private:
    HttpAdSdk& sdk_;
    // Shared with queued work, which holds it weakly once it has an event to
    // deliver: a client gone before its events arrive simply misses them.
    std::shared_ptr<Subscriptions> subs_;
};

HttpAdSdk::HttpAdSdk(AdSdkConfig config)
    : config_(std::move(config)), overlay_([this](const std::string& url) { openAdvertiser(url); }),
      worker_(config_.wake) {}

HttpAdSdk::~HttpAdSdk() = default;

std::unique_ptr<ads::AdClient> HttpAdSdk::createClient() {
    return std::make_unique<Client>(*this);
}

void HttpAdSdk::deliver(Delivery delivery) {
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(delivery));
    }
    worker_.wake();
}

void HttpAdSdk::queueEvent(const std::shared_ptr<Subscriptions>& to, AdEventKind kind,
                           std::string data, Delivery before) {
    deliver([weak = std::weak_ptr<Subscriptions>(to), event = AdEvent::make(kind, std::move(data)),
             before = std::move(before)] {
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
}

int HttpAdSdk::pump() {
    // Only what waits now: events queued by handlers wait for the next pump.
    std::size_t count = pendingEvents();
    int delivered = 0;
    while (count-- > 0) {
        Delivery next;
        {
            std::lock_guard lock(queueMutex_);
            if (queue_.empty())
                break;
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        next();
        ++delivered;
    }
    return delivered;
}

std::size_t HttpAdSdk::pendingEvents() const {
    std::lock_guard lock(queueMutex_);
    return queue_.size();
}

void HttpAdSdk::openAdvertiser(const std::string& url) {
    const std::shared_ptr<Subscriptions> owner = bannerOwner_.lock();
    if (!owner)
        return;
    // Checked when the banner loaded; checked again as this leaves the app.
    if (!checkUrl(url, UrlUse::Open).empty() || !config_.openUrl || !config_.openUrl(url))
        return;
    queueEvent(owner, AdEventKind::BannerOpened, url);
    queueEvent(owner, AdEventKind::BannerLeftApplication, url);
}

void HttpAdSdk::initializeJob(const std::shared_ptr<Subscriptions>& to, const StopSignal& stop) {
    const auto fail = [&](std::string reason) {
        initError_ = reason;
        queueEvent(to, AdEventKind::InitializationFailed, std::move(reason));
    };
    if (!curl_.error().empty())
        return fail(curl_.error());
    if (config_.serverUrl.empty())
        return fail("no ad server is configured");
    if (std::string why = checkUrl(config_.serverUrl, UrlUse::Fetch); !why.empty())
        return fail("the ad server cannot be used: " + why);
    const FetchResult answer = httpGet(initUrl(config_.serverUrl), config_.fetch, stop);
    if (!answer.ok())
        return fail("the ad server cannot be reached: " + answer.error);
    initError_.reset();
    queueEvent(to, AdEventKind::InitializationSucceeded, "ad server " + config_.serverUrl);
}

void HttpAdSdk::bannerJob(const std::shared_ptr<Subscriptions>& to, const std::string& unitId,
                          ads::BannerSize size, ads::HorizontalAlignment horizontal,
                          ads::VerticalAlignment vertical, const StopSignal& stop) {
    const auto fail = [&](const std::string& reason) {
        queueEvent(to, AdEventKind::BannerFailedToShow, reason);
    };
    if (std::string why = checkAdUnit(unitId); !why.empty())
        return fail(why);
    if (initError_)
        return fail("the SDK is not initialised: " + *initError_);

    const FetchResult answer =
        httpGet(bannerUrl(config_.serverUrl, unitId, size), config_.fetch, stop);
    if (!answer.ok())
        return fail(answer.error);
    auto parsed = parseBannerAnswer(answer.body);
    if (auto* why = std::get_if<std::string>(&parsed))
        return fail(*why);
    const BannerAnswer& banner = std::get<BannerAnswer>(parsed);

    if (std::string why = checkUrl(banner.click, UrlUse::Open); !why.empty())
        return fail("the banner's click address cannot be opened: " + why);
    const std::string imageUrl = resolveUrl(config_.serverUrl, banner.image);
    if (std::string why = checkUrl(imageUrl, UrlUse::Fetch); !why.empty())
        return fail("the banner's image cannot be fetched: " + why);
    const FetchResult image = httpGet(imageUrl, config_.fetch, stop);
    if (!image.ok())
        return fail(image.error);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.body.data());
    auto decoded = decodePngCreative({bytes, image.body.size()}, config_.creative);
    if (!decoded)
        return fail(decoded.error().message + " (" + imageUrl + ")");

    // The pixels go to the overlay on the event thread, as the event that
    // says they are there goes out.
    auto loaded = std::make_shared<LoadedBanner>(
        LoadedBanner{std::move(decoded).take(), banner.click, size, horizontal, vertical});
    const std::string shown = "unit " + unitId + ", " + std::to_string(loaded->image.width()) +
                              " x " + std::to_string(loaded->image.height()) + " creative from " +
                              imageUrl;
    queueEvent(to, AdEventKind::BannerShown, shown,
               [this, loaded, weak = std::weak_ptr<Subscriptions>(to)] {
                   overlay_.show(std::move(*loaded));
                   bannerOwner_ = weak;
               });
}

} // namespace platform::adsdk
