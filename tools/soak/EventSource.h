#pragma once
// Makes a soak's events from a seed: what to send next depends only on the
// seed and on the state of the host so far, so a seed replays the same run.
// Most pointer events are aimed at the named controls of the screen shown,
// the rest land anywhere on and around the device; ticks, viewport changes
// and paints come in between. On a board it sometimes draws a long stroke:
// a press on the canvas, thousands of moves (with paints and ticks among
// them, as a platform's loop has) and a release or a cancel.

#include "soak/RouteMemory.h"
#include "soak/ScreenNames.h"
#include "soak/SoakEvent.h"
#include "soak/SoakRandom.h"

#include <cstdint>
#include <string>

namespace platform {
class Host;
}

namespace soak {

// The device the first event gives the host.
inline constexpr int kFirstDeviceWidth = 1280;
inline constexpr int kFirstDeviceHeight = 960;
inline constexpr double kFirstDensity = 2;

class EventSource {
  public:
    // The share of pointer events aimed at a named control of the screen.
    static constexpr double kAimedShare = 0.7;
    // Of the taps aimed, those that explore: a control leading to the
    // screen seen least (see RouteMemory) rather than any control.
    static constexpr double kExploreShare = 0.3;
    // Moves of one long stroke.
    static constexpr int kStrokeMovesMin = 1000;
    static constexpr int kStrokeMovesMax = 5000;
    // Of the events that may start one on a board, those that do.
    static constexpr double kStrokeStartShare = 0.04;

    EventSource(std::uint64_t seed, const ScreenNames& screens);

    // The next event for `host` as it is now. The first one is a resize to
    // the first device.
    SoakEvent next(const platform::Host& host);

    int strokesStarted() const { return strokes_; }

  private:
    struct Stroke {
        int movesLeft = 0;
        platform::PointerSource source;
        engine::Point at; // stage units
        double heading = 0;
        int step = 0;
    };

    SoakEvent nextInStroke(const platform::Host& host);
    SoakEvent startStroke(const platform::Host& host);
    SoakEvent pointerEvent(const platform::Host& host, SoakEvent::Kind kind);
    SoakEvent resize();
    SoakEvent paint();
    SoakEvent ticks(const platform::Host& host);
    platform::PointerSource anySource();
    // A device point anywhere on and around the device, now and then far
    // outside it.
    engine::Point anywhere();

    SoakRandom random_;
    const ScreenNames& screens_;
    RouteMemory routes_;
    bool started_ = false;
    int deviceWidth_ = kFirstDeviceWidth, deviceHeight_ = kFirstDeviceHeight;
    platform::PointerSource lastPressed_ = platform::PointerSource::mouse();
    Stroke stroke_;
    bool inStroke_ = false;
    int strokes_ = 0;
};

} // namespace soak
