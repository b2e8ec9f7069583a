#include "soak/SoakEvent.h"

#include <sstream>

namespace soak {

namespace {

const char* kindName(SoakEvent::Kind kind) {
    switch (kind) {
    case SoakEvent::Kind::Tap:
        return "tap";
    case SoakEvent::Kind::Press:
        return "press";
    case SoakEvent::Kind::Move:
        return "move";
    case SoakEvent::Kind::Release:
        return "release";
    case SoakEvent::Kind::Cancel:
        return "cancel";
    case SoakEvent::Kind::Ticks:
        return "ticks";
    case SoakEvent::Kind::Settle:
        return "settle";
    case SoakEvent::Kind::Resize:
        return "resize";
    case SoakEvent::Kind::Paint:
        return "paint";
    }
    return "?";
}

std::string sourceName(const platform::PointerSource& source) {
    if (source.kind == platform::PointerSource::Kind::Mouse)
        return "mouse";
    return "finger " + std::to_string(source.id);
}

} // namespace

std::string describe(const SoakEvent& event) {
    std::ostringstream s;
    s << kindName(event.kind);
    switch (event.kind) {
    case SoakEvent::Kind::Tap:
    case SoakEvent::Kind::Press:
    case SoakEvent::Kind::Move:
    case SoakEvent::Kind::Release:
        s << ' ' << sourceName(event.source) << " at (" << event.device.x << ", " << event.device.y
          << ")";
        if (!event.target.empty())
            s << " on " << event.target;
        break;
    case SoakEvent::Kind::Ticks:
        s << " after " << event.seconds << " s";
        break;
    case SoakEvent::Kind::Resize:
        s << ' ' << event.width << 'x' << event.height << " density " << event.density
          << " max side " << event.maxBitmapSide;
        break;
    case SoakEvent::Kind::Paint:
        s << (event.repaint == platform::Repaint::Full ? " full" : " damaged");
        break;
    case SoakEvent::Kind::Cancel:
    case SoakEvent::Kind::Settle:
        break;
    }
    if (event.stroke)
        s << " (stroke)";
    return s.str();
}

} // namespace soak
