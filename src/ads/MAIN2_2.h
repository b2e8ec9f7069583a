#pragma once
// The banner host: an artwork object with frames of its own whose first
// frame's entry hook starts the advertising SDK. It holds the SDK client for
// its whole life and writes one debug trace line per SDK event. Nothing in
// the app calls it and it calls nothing of the other subsystems; AppRoot
// does not know it.

#include "ads/AdClient.h"
#include "ads/AdUnitId.h"
#include "ads/DebugTrace.h"
#include "engine/artwork/ArtworkData.h"
#include "engine/base/Result.h"
#include "engine/timeline/TimelineClip.h"

#include <memory>
#include <string>
#include <string_view>

namespace ads {

// The name of the host's clip in the artwork.
inline constexpr std::string_view kBannerHostClip = "MAIN2_2";

class MAIN2_2 final : public engine::TimelineClip {
  public:
    // Registers the entry hook of frame 1; nothing runs until start().
    // `art`, `sdk` and `trace` must outlive the host.
    MAIN2_2(const engine::Artwork& art, const engine::ClipDef& clip, AdSdk& sdk, DebugTrace& trace,
            std::string adUnitId);
    ~MAIN2_2() override;

    // The host over the artwork's clip "MAIN2_2", or an error naming the
    // missing clip.
    static engine::Result<std::unique_ptr<MAIN2_2>>
    create(const engine::Artwork& art, AdSdk& sdk, DebugTrace& trace,
           std::string adUnitId = std::string(configuredAdUnitId()));

    // Enters frame 1, which starts the banner.
    void start();

    // Subscribes onEvent to all 14 events, initialises the SDK and at once
    // shows the smart banner at the bottom centre.
    void Main();
    // One trace line: the event's type, a blank, its data.
    void onEvent(const AdEvent& event);

    // The client the entry hook created; null before frame 1 is entered.
    AdClient* adClient() const { return _adClient.get(); }

  private:
    AdSdk& sdk_;
    DebugTrace& trace_;
    std::string adUnitId_;
    std::unique_ptr<AdClient> _adClient;
};

} // namespace ads
