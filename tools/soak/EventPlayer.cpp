#include "soak/EventPlayer.h"

#include "app/AppRoot.h"
#include "platform/common/PlatformHost.h"

namespace soak {

Played EventPlayer::play(const SoakEvent& event) {
    Played played;
    switch (event.kind) {
    case SoakEvent::Kind::Tap:
        host_.pointerDown(event.source, event.device);
        host_.pointerUp(event.source, event.device);
        break;
    case SoakEvent::Kind::Press:
        host_.pointerDown(event.source, event.device);
        break;
    case SoakEvent::Kind::Move:
        host_.pointerMove(event.source, event.device);
        break;
    case SoakEvent::Kind::Release:
        host_.pointerUp(event.source, event.device);
        break;
    case SoakEvent::Kind::Cancel:
        host_.cancelPointer();
        break;
    case SoakEvent::Kind::Ticks:
        now_ += event.seconds;
        ticks_ += host_.runDueTicks(now_);
        break;
    case SoakEvent::Kind::Settle: {
        const double period = 1 / host_.app().frameRate();
        for (int i = 0; i < kSettleTickLimit && host_.app().wantsTicks(); ++i) {
            now_ += period;
            ticks_ += host_.runDueTicks(now_);
        }
        played.settleRanOut = host_.app().root().playing();
        break;
    }
    case SoakEvent::Kind::Resize:
        host_.setMaxBitmapSide(event.maxBitmapSide);
        host_.resize(event.width, event.height, event.density);
        break;
    case SoakEvent::Kind::Paint:
        played.painted = host_.paint(event.repaint);
        break;
    }
    return played;
}

} // namespace soak
