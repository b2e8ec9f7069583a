#pragma once
// What a picture screen shows beside its artwork, on a layer above it: the
// swatch of the current colour lifted, a shade over a swatch held down, a
// sparkle as big as the area where a fill lands and confetti once every
// area has been filled during the visit. The layer lives from the picture's
// entry hook to its back control, which takes it off before leaving; it adds
// nothing to the picture's state, and nothing on it takes a tap.

#include "coloring/PictureState.h"
#include "effects/Lift.h"
#include "effects/LiveLayer.h"
#include "effects/Sparkle.h"
#include "engine/display/DisplayObject.h"
#include "engine/geom/Color.h"
#include "engine/geom/Geometry.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace coloring {

class PictureFeedback final : public effects::LiveLayer {
  public:
    // `areaCount` areas to fill for the reward. Sparkles draw their stars
    // from `stars` when given (which must outlive the layer).
    explicit PictureFeedback(std::size_t areaCount, const effects::SparkleStars* stars = nullptr);

    // Where the confetti plays, in this layer's units.
    void setPictureBounds(const engine::Rect& picture) { picture_ = picture; }
    // The screen's swatches in palette order (null where one is missing):
    // each one's colour is sampled once, here. Call once the layer is on
    // the root.
    void setSwatches(std::span<const SwatchRef> swatches);

    // Lifts the swatch whose colour is nearest the picture's current colour
    // (black while it is unset), with a bounce when `bounce` (a pick; the
    // same swatch picked again bounces again).
    void showChoice(const std::optional<std::string>& currentColor, bool bounce = false);
    // The index in palette order of the swatch lifted.
    std::optional<std::size_t> chosen() const { return chosen_; }
    // The colour sampled from each swatch, in palette order.
    const std::vector<std::optional<engine::Rgb24>>& swatchColors() const { return colors_; }

    // Area `areaIndex`, whose bounds on the stage are `area`, was filled by
    // a tap at the stage point `at`: a sparkle there. Returns true when this
    // is the last area of the picture to be filled for the first time this
    // visit; the confetti then starts.
    bool filled(std::size_t areaIndex, engine::Point at, const engine::Rect& area);
    bool rewarded() const { return rewarded_; }

    void showPressed(const engine::DisplayObject* pressed) override;

  private:
    // The bounds of swatch i in this layer's units; empty when it is gone.
    engine::Rect swatchBounds(std::size_t i) const;
    std::optional<std::size_t> swatchHolding(const engine::DisplayObject* obj) const;

    std::vector<SwatchRef> swatches_;
    std::vector<std::optional<engine::Rgb24>> colors_;
    std::vector<bool> areasFilled_;
    std::size_t areasLeft_;
    const effects::SparkleStars* stars_;
    engine::Rect picture_;
    bool rewarded_ = false;
    std::optional<std::size_t> chosen_, pressed_;
    effects::Lift* lift_ = nullptr;
    engine::DisplayObject* shade_ = nullptr;
};

} // namespace coloring
