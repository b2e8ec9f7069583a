#pragma once
// What the app keeps of one picture for the whole run: its current colour,
// and the palette list and loop counter its entry hook works with.

#include "engine/display/DisplayObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace coloring {

// A swatch of the picture screen as the palette list holds it. The screen's
// objects die when the screen is left, so the entry remembers the object's
// lifetime token and gives null once it is gone.
class SwatchRef {
  public:
    SwatchRef() = default;
    explicit SwatchRef(engine::DisplayObject* obj)
        : object_(obj), alive_(obj ? obj->lifetime() : std::weak_ptr<const void>()) {}

    engine::DisplayObject* get() const { return alive_.expired() ? nullptr : object_; }

  private:
    engine::DisplayObject* object_ = nullptr;
    std::weak_ptr<const void> alive_;
};

struct PictureState {
    // Colour text returned by GetColor, or unset (reads as black). Written
    // only by the picture's palette handler, read only by its area handler;
    // never reset.
    std::optional<std::string> currentColor;
    // The screen's swatches c1 to c17 in order, gathered anew on every entry.
    // Nothing but the entry hook reads it.
    std::vector<SwatchRef> arrColors;
    // The entry hook's index into arrColors: 17 once the hook has run.
    int i = 0;
};

} // namespace coloring
