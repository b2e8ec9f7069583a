#include "ads/MAIN2_2.h"

namespace ads {

MAIN2_2::MAIN2_2(const engine::Artwork& art, const engine::ClipDef& clip, AdSdk& sdk,
                 DebugTrace& trace, std::string adUnitId)
    : TimelineClip(art, clip), sdk_(sdk), trace_(trace), adUnitId_(std::move(adUnitId)) {
    timeline().setEntryHook(0, [this] {
        // A second entry makes a new client; the old one's pending events
        // are dropped with it.
        _adClient = sdk_.createClient();
        Main();
    });
}

MAIN2_2::~MAIN2_2() = default;

engine::Result<std::unique_ptr<MAIN2_2>> MAIN2_2::create(const engine::Artwork& art, AdSdk& sdk,
                                                         DebugTrace& trace, std::string adUnitId) {
    const engine::ClipDef* clip = art.findClip(kBannerHostClip);
    if (!clip)
        return engine::Error{std::string("the artwork has no clip \"") +
                             std::string(kBannerHostClip) + "\" for the banner host"};
    return std::make_unique<MAIN2_2>(art, *clip, sdk, trace, std::move(adUnitId));
}

void MAIN2_2::start() {
    timeline().start();
}

void MAIN2_2::Main() {
    for (const AdEventKind kind : kAllAdEventKinds)
        _adClient->subscribe(kind, [this](const AdEvent& event) { onEvent(event); });
    _adClient->initialize();
    // Without waiting for the initialisation event: the SDK queues the
    // request behind its start-up.
    _adClient->showBanner(adUnitId_, BannerSize::Smart, HorizontalAlignment::Centre,
                          VerticalAlignment::Bottom);
}

void MAIN2_2::onEvent(const AdEvent& event) {
    trace_.writeLine(traceLine(event.type, event.data));
}

} // namespace ads
