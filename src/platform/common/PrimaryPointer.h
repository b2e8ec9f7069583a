#pragma once
// Turns a mouse and any number of touching fingers into the app's one
// pointer. The first contact to go down owns the pointer until it lifts;
// every other contact is ignored meanwhile, so a second finger never starts
// a second stroke or a stray tap.

#include <cstdint>
#include <optional>

namespace platform {

// Which physical contact an event came from: the mouse, or a finger by the
// id its platform gave it.
struct PointerSource {
    enum class Kind { Mouse, Finger };
    Kind kind = Kind::Mouse;
    std::int64_t id = 0;

    constexpr bool operator==(const PointerSource&) const = default;
    static constexpr PointerSource mouse() { return {Kind::Mouse, 0}; }
    static constexpr PointerSource finger(std::int64_t fingerId) {
        return {Kind::Finger, fingerId};
    }
};

class PrimaryPointer {
  public:
    // Each returns whether the event is the app's pointer and must be passed
    // on to the app.
    bool press(PointerSource source);
    // A move of the owner, or of the mouse while nothing is down (hovering:
    // the drawing board follows it). Fingers only exist while touching, so a
    // finger that does not own the pointer is ignored.
    bool move(PointerSource source) const;
    bool release(PointerSource source);
    // Lets go of the owner without its release, when the platform will not
    // deliver one (the window lost focus, the app went to the background).
    // Returns whether a press was pending, which the app must see end.
    bool cancel();

    bool isDown() const { return owner_.has_value(); }

  private:
    std::optional<PointerSource> owner_;
};

} // namespace platform
