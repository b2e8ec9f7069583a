#include "effects/Sparkle.h"

#include "effects/MarkShapes.h"

#include <array>
#include <cmath>
#include <numbers>

namespace effects {

namespace {

constexpr int kStars = 8;
constexpr engine::Color kInk{43, 36, 64, 255};
constexpr std::array<engine::Color, 4> kStarColors = {{
    {255, 210, 63, 255},
    {255, 120, 190, 255},
    {80, 210, 255, 255},
    {140, 230, 90, 255},
}};

double easeOut(double t) {
    return 1 - (1 - t) * (1 - t);
}

} // namespace

Sparkle::Sparkle(engine::Point at) : at_(at) {
    // A ring of unit radius, scaled as it grows: its line thins out with it.
    addChild(markShape({strokedItem(ellipsePath({-1, -1, 2, 2}), kInk, 0.16),
                        strokedItem(ellipsePath({-1, -1, 2, 2}), {255, 255, 255, 255}, 0.08)}));
    for (int i = 0; i < kStars; ++i) {
        const engine::Color color = kStarColors[static_cast<std::size_t>(i) % kStarColors.size()];
        engine::ShapeItem star = filledItem(starPath({0, 0}, 1, 0.45, 4), color);
        star.stroke = kInk;
        star.strokeStyle = {0.16, engine::LineCap::Round, engine::LineJoin::Round, 4};
        addChild(markShape({std::move(star)}));
    }
    place();
}

bool Sparkle::step() {
    if (++frame_ >= kFrames)
        return false;
    place();
    return true;
}

void Sparkle::place() {
    const double t = static_cast<double>(frame_) / kFrames;
    const double out = easeOut(t);
    const double fade = t < 0.5 ? 1 : 1 - (t - 0.5) * 2;

    engine::DisplayObject& puff = childAt(0);
    const double puffRadius = 6 + 20 * out;
    puff.setTransform(engine::Affine::translation(at_.x, at_.y) *
                      engine::Affine::scaling(puffRadius, puffRadius));
    puff.setOpacity(0.8 * (1 - t));

    for (int i = 0; i < kStars; ++i) {
        engine::DisplayObject& star = childAt(static_cast<std::size_t>(i) + 1);
        const double angle = 2 * std::numbers::pi * i / kStars + 0.3;
        // Every other star flies a little further, so the ring looks lively.
        const double reach = (i % 2 == 0 ? 38.0 : 28.0) * out + 6;
        const double size = (i % 2 == 0 ? 10.0 : 7.5) * (1 - 0.45 * t);
        star.setTransform(engine::Affine::translation(at_.x + reach * std::cos(angle),
                                                      at_.y + reach * std::sin(angle)) *
                          engine::Affine::rotationDegrees(90 * t + 20 * i) *
                          engine::Affine::scaling(size, size));
        star.setOpacity(fade);
    }
}

} // namespace effects
