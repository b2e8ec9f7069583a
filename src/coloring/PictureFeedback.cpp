#include "coloring/PictureFeedback.h"

#include "coloring/ColorText.h"
#include "coloring/PaletteChoice.h"
#include "effects/ChoiceMarks.h"
#include "effects/Confetti.h"
#include "effects/Lift.h"
#include "effects/Sparkle.h"

namespace coloring {

namespace {

// The palette draws each swatch as a rounded rectangle in a black edge.
constexpr effects::MarkOutline kSwatchOutline{effects::MarkOutline::Kind::RoundedRect, 7.5};

} // namespace

PictureFeedback::PictureFeedback(std::size_t areaCount, const effects::SparkleStars* stars)
    : areasFilled_(areaCount, false), areasLeft_(areaCount), stars_(stars) {}

void PictureFeedback::setSwatches(std::span<const SwatchRef> swatches) {
    swatches_.assign(swatches.begin(), swatches.end());
    colors_.clear();
    for (const SwatchRef& s : swatches_) {
        const engine::DisplayObject* obj = s.get();
        colors_.push_back(obj ? swatchColor(*obj) : std::nullopt);
    }
}

engine::Rect PictureFeedback::swatchBounds(std::size_t i) const {
    const engine::DisplayObject* obj = swatches_[i].get();
    if (!obj)
        return {};
    const engine::Affine toLayer = localToStage().inverted() * obj->localToStage();
    return toLayer.mapRect(obj->localBounds());
}

void PictureFeedback::showChoice(const std::optional<std::string>& currentColor, bool bounce) {
    const std::optional<std::size_t> next = nearestColor(colors_, colorFromCurrent(currentColor));
    if (next != chosen_ || !lift_) {
        if (lift_)
            marks().removeChild(*lift_);
        lift_ = nullptr;
        chosen_ = next;
        if (!chosen_ || !colors_[*chosen_])
            return;
        const engine::Rect bounds = swatchBounds(*chosen_);
        if (bounds.empty())
            return;
        auto face = effects::swatchFace(bounds, kSwatchOutline.cornerRadius,
                                        engine::Color::fromRgb24(*colors_[*chosen_]));
        lift_ = static_cast<effects::Lift*>(&marks().addChild(
            std::make_unique<effects::Lift>(std::move(face), bounds, kSwatchOutline, room())));
    }
    if (bounce && lift_)
        play(lift_->bounce());
}

bool PictureFeedback::filled(std::size_t areaIndex, engine::Point at, const engine::Rect& area) {
    const engine::Rect local = localToStage().inverted().mapRect(area);
    play(std::make_unique<effects::Sparkle>(stageToLocal(at), local, room(), stars_));
    if (areaIndex >= areasFilled_.size() || areasFilled_[areaIndex])
        return false;
    areasFilled_[areaIndex] = true;
    if (--areasLeft_ > 0 || rewarded_)
        return false;
    rewarded_ = true;
    play(std::make_unique<effects::Confetti>(picture_));
    return true;
}

std::optional<std::size_t> PictureFeedback::swatchHolding(const engine::DisplayObject* obj) const {
    for (; obj; obj = obj->parent())
        for (std::size_t i = 0; i < swatches_.size(); ++i)
            if (swatches_[i].get() == obj)
                return i;
    return std::nullopt;
}

void PictureFeedback::showPressed(const engine::DisplayObject* pressed) {
    const std::optional<std::size_t> next = swatchHolding(pressed);
    if (next == pressed_)
        return;
    if (shade_)
        marks().removeChild(*shade_);
    shade_ = nullptr;
    pressed_ = next;
    if (!pressed_)
        return;
    const engine::Rect bounds = swatchBounds(*pressed_);
    if (!bounds.empty())
        shade_ = &marks().addChild(effects::pressedShade(bounds, kSwatchOutline));
}

} // namespace coloring
