#include "platform/web/WebApp.h"

#include "engine/artwork/EmbeddedArtwork.h"
#include "engine/display/HitTest.h"
#include "engine/timeline/TimelineClip.h"
#include "platform/adsdk/AdSdkConfig.h"
#include "platform/adsdk/BannerAds.h"
#include "platform/adsdk/GatePanel.h"
#include "platform/adsdk/UrlPolicy.h"
#include "platform/audio/EmbeddedSounds.h"
#include "platform/web/WebAdTransport.h"
#include "platform/web/WebCalls.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace platform::web {

namespace {

// The cues go to the mixer, and each one wakes the page's audio output,
// which stops again once the mixer is silent.
class WakingCues final : public shell::SoundCues {
  public:
    explicit WakingCues(platform::audio::Mixer& mixer) : mixer_(mixer) {}
    void play(shell::Sound sound) override {
        mixer_.play(sound);
        web_audio_wake();
    }
    void strokeMoved(double distance) override {
        mixer_.strokeMoved(distance);
        web_audio_wake();
    }
    void strokeEnded() override { mixer_.strokeEnded(); }

  private:
    platform::audio::Mixer& mixer_;
};

bool isSelfOrAncestor(const engine::DisplayObject& obj, const engine::DisplayObject* target) {
    for (const engine::DisplayObject* o = target; o; o = o->parent())
        if (o == &obj)
            return true;
    return false;
}

// The ad server as configured at build time; one given as a path ("/", say)
// is on the page's own origin, so one server can send the page and its
// banners from a port chosen when it starts. The SDK checks the result as
// it checks any address.
std::string adServer() {
    const std::string configured(platform::adsdk::configuredAdServer());
    if (configured.empty() || configured.front() != '/')
        return configured;
    const std::unique_ptr<char, decltype(&std::free)> origin(web_page_origin(), &std::free);
    return platform::adsdk::resolveUrl(origin ? origin.get() : "", configured);
}

// The SDK as configured at build time, asking the page for a frame when an
// event waits and opening the advertiser's page through it.
platform::adsdk::AdSdkConfig adConfig() {
    platform::adsdk::AdSdkConfig config;
    config.serverUrl = adServer();
    config.wake = [] { web_request_frame(0); };
    config.openUrl = openInNewTab;
    return config;
}

// How long the output keeps running after the last sound, so sounds in
// quick succession do not start it again each time.
constexpr double kAudioHoldSeconds = 1.0;

} // namespace

engine::Result<std::unique_ptr<WebApp>> WebApp::create() {
    platform::HostOptions options;
    options.paintThreads = 1; // the page has one thread
    options.maxBitmapPixels = kMaxCanvasPixels;
    // The embedded artwork passed check_artwork when the module was built
    // (the build's artwork_checked step, on the same compiled bytes).
    options.artworkCheck = app::App::Check::DecodeOnly;
    auto host = platform::Host::create(engine::embeddedArtworkBytes(), options);
    if (!host)
        return host.error();
    return std::unique_ptr<WebApp>(new WebApp(std::move(host).take()));
}

WebApp::WebApp(std::unique_ptr<platform::Host> host)
    : host_(std::move(host)), ads_(adConfig(), std::make_unique<WebAdTransport>()) {
    host_->addOverlay(ads_.overlay());
    platform::adsdk::cueRefusals(ads_.overlay(), *host_);
    // The console carries the advertising trace alone: without sounds or
    // without the banner the app runs on and says nothing.
    if (auto bank = platform::audio::SoundBank::create(platform::audio::embeddedSounds()); bank) {
        mixer_ = std::make_unique<platform::audio::Mixer>(*bank);
        mixer_->setSilenceHandler([] {}, kAudioHoldSeconds);
        cues_ = std::make_unique<WakingCues>(*mixer_);
        host_->app().setSoundCues(cues_.get());
    }
    if (auto created = ads::MAIN2_2::create(host_->app().artwork(), ads_, trace_); created) {
        banner_ = std::move(created).take();
        banner_->start();
    }
}

WebApp::~WebApp() {
    host_->app().setSoundCues(nullptr);
}

void WebApp::resize(int width, int height, double density) {
    host_->resize(width, height, density);
    const platform::StageViewport& v = host_->viewport();
    if (v.deviceWidth() != canvas_.width() || v.deviceHeight() != canvas_.height()) {
        canvas_.resize(v.deviceWidth(), v.deviceHeight());
        web_canvas_size(v.deviceWidth(), v.deviceHeight());
    }
    // The canvas loses its pixels whenever its size is set; a size given
    // again asks for them all too.
    paintAll_ = true;
    web_request_frame(0);
}

void WebApp::pointer(Phase phase, bool mouse, int id, double x, double y) {
    const platform::PointerSource source =
        mouse ? platform::PointerSource::mouse() : platform::PointerSource::finger(id);
    switch (phase) {
    case Phase::Down:
        host_->pointerDown(source, {x, y});
        break;
    case Phase::Move:
        host_->pointerMove(source, {x, y});
        break;
    case Phase::Up:
        host_->pointerUp(source, {x, y});
        break;
    case Phase::Cancel:
        host_->cancelPointer(source);
        break;
    case Phase::Lost:
        host_->cancelPointer();
        break;
    }
    web_request_frame(0);
}

platform::DeviceRect WebApp::frame(double now) {
    ads_.pump();
    host_->runDueTicks(now);
    const platform::DeviceRect painted =
        host_->paint(canvas_, paintAll_ ? platform::Repaint::Full : platform::Repaint::Damaged);
    if (!painted.empty())
        paintAll_ = false;
    const platform::WaitHint wait = host_->waitHint(now);
    if (wait.kind == platform::WaitHint::Kind::None)
        web_request_frame(0);
    else if (wait.kind == platform::WaitHint::Kind::Seconds)
        web_request_frame(wait.seconds);
    return painted;
}

platform::DeviceRect WebApp::repaintAll() {
    const platform::DeviceRect painted = host_->paint(canvas_, platform::Repaint::Full);
    if (!painted.empty())
        paintAll_ = false;
    return painted;
}

const float* WebApp::mix(int frames) {
    mixed_.resize(std::size_t(std::max(frames, 0)));
    if (mixer_)
        mixer_->mix(std::span<float>(mixed_));
    else
        std::fill(mixed_.begin(), mixed_.end(), 0.0f);
    return mixed_.data();
}

std::string WebApp::probe(std::string_view name) const {
    if (name == kGateProbe)
        return probeGate();
    const engine::TimelineClip& root = host_->app().displayRoot();
    const engine::DisplayObject* obj = root.named(name);
    if (!obj)
        return "null";
    const engine::Rect b = obj->localToStage().mapRect(obj->localBounds());
    // A stage point that hits the object: its centre, else the first point
    // of a grid over its bounds that does.
    std::optional<engine::Point> tap;
    constexpr int kCells = 9;
    const engine::Point centre{b.x + b.w / 2, b.y + b.h / 2};
    const auto hits = [&](engine::Point p) {
        return isSelfOrAncestor(*obj, engine::hitTest(root, p));
    };
    if (!b.empty() && hits(centre))
        tap = centre;
    for (int i = 0; !tap && !b.empty() && i < kCells * kCells; ++i) {
        const engine::Point p{b.x + b.w * (i % kCells + 0.5) / kCells,
                              b.y + b.h * (i / kCells + 0.5) / kCells};
        if (hits(p))
            tap = p;
    }
    // The stage-to-device mapping, in the screen's pixels rather than the
    // canvas's (they differ only on a screen beyond the canvas's limits).
    const platform::StageViewport& v = host_->viewport();
    const double toScreen = 1 / host_->bitmapScale();
    std::ostringstream out;
    out << "{\"x\":" << b.x << ",\"y\":" << b.y << ",\"w\":" << b.w << ",\"h\":" << b.h
        << ",\"scale\":" << v.scale() * toScreen << ",\"offsetX\":" << v.offset().x * toScreen
        << ",\"offsetY\":" << v.offset().y * toScreen;
    if (tap) {
        const engine::Point d = host_->deviceFromStage(*tap);
        out << ",\"tapX\":" << d.x << ",\"tapY\":" << d.y;
    }
    out << "}";
    return out.str();
}

} // namespace platform::web

namespace platform::web {

std::string WebApp::probeGate() const {
    const platform::adsdk::BannerOverlay& banner = ads_.overlay();
    const platform::adsdk::ParentalGate& gate = banner.gate();
    const platform::DeviceRect strip = banner.strip();
    std::ostringstream out;
    out << "{\"showing\":" << (banner.showing() ? "true" : "false")
        << ",\"open\":" << (gate.isOpen() ? "true" : "false")
        << ",\"refusing\":" << (gate.refusing() ? "true" : "false") << ",\"left\":" << gate.left()
        << ",\"right\":" << gate.right() << ",\"strip\":[" << strip.x << ',' << strip.y << ','
        << strip.w << ',' << strip.h << "],\"keys\":[";
    for (int key = 0; key < platform::adsdk::gatepanel::kKeyCount; ++key) {
        const engine::Point c = banner.keyCentre(key);
        out << (key ? "," : "") << '[' << c.x << ',' << c.y << ']';
    }
    out << "]}";
    return out.str();
}

} // namespace platform::web
