#pragma once
// One step of a soak: what a platform may hand the host between two checks.

#include "engine/geom/Geometry.h"
#include "platform/common/FramePainter.h"
#include "platform/common/PrimaryPointer.h"

#include <string>

namespace soak {

struct SoakEvent {
    enum class Kind {
        Tap,     // press and release at one point
        Press,   // pointerDown
        Move,    // pointerMove
        Release, // pointerUp
        Cancel,  // cancelPointer
        Ticks,   // the clock advances by `seconds`, then runDueTicks
        Settle,  // ticks, one period apart, until playback stops
        Resize,  // resize(width, height, density) under maxBitmapSide
        Paint,   // paint(repaint)
    };
    Kind kind = Kind::Paint;
    platform::PointerSource source = platform::PointerSource::mouse();
    engine::Point device;      // pointer events, in device pixels
    std::string target;        // the named control aimed at; empty for none
    double seconds = 0;        // Ticks
    int width = 0, height = 0; // Resize
    double density = 1;        // Resize
    int maxBitmapSide = 8192;  // Resize
    platform::Repaint repaint = platform::Repaint::Damaged;
    bool stroke = false; // part of a long stroke on a board
};

// One line naming the event and its values, enough to see what was sent.
std::string describe(const SoakEvent& event);

} // namespace soak
