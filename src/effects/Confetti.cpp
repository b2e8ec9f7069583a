#include "effects/Confetti.h"

#include "effects/MarkShapes.h"

#include <array>
#include <cmath>
#include <numbers>

namespace effects {

namespace {

constexpr engine::Color kInk{43, 36, 64, 255};
constexpr std::array<engine::Color, 6> kColors = {{
    {255, 70, 70, 255},
    {255, 180, 0, 255},
    {60, 200, 90, 255},
    {40, 160, 255, 255},
    {170, 90, 230, 255},
    {255, 110, 200, 255},
}};
constexpr double kGravity = 0.3; // stage units per frame, per frame

// A small deterministic generator: the shower needs variety, not chance.
class Scatter {
  public:
    explicit Scatter(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    // Uniform in [lo, hi).
    double between(double lo, double hi) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return lo + (hi - lo) * (state_ / 4294967296.0);
    }

  private:
    std::uint32_t state_;
};

engine::ShapeItem piece(int i, engine::Color color) {
    engine::ShapeItem item;
    switch (i % 3) {
    case 0:
        item = filledItem(roundedRectPath({-4.5, -7, 9, 14}, 2), color);
        break;
    case 1:
        item = filledItem(ellipsePath({-5, -5, 10, 10}), color);
        break;
    default:
        item = filledItem(starPath({0, 0}, 7.5, 3.3, 5), color);
        break;
    }
    item.stroke = kInk;
    item.strokeStyle = {1, engine::LineCap::Round, engine::LineJoin::Round, 4};
    return item;
}

} // namespace

Confetti::Confetti(const engine::Rect& area, std::uint32_t seed) : area_(area) {
    Scatter scatter(seed);
    // Taller pictures fall faster, so the shower crosses any of them in
    // time.
    const double speedScale = area.h / 400;
    for (int i = 0; i < kPieces; ++i) {
        // Spread over the width, some starting higher than others so the
        // shower keeps coming.
        Piece p;
        p.at = {scatter.between(area.x, area.right()), area.y - scatter.between(0, area.h / 2)};
        p.velocity = {scatter.between(-1.5, 1.5), scatter.between(5, 9) * speedScale};
        p.angle = scatter.between(0, 360);
        p.spin = scatter.between(-18, 18);
        p.sway = scatter.between(0, 2 * std::numbers::pi);
        pieces_.push_back(p);
        addChild(markShape({piece(i, kColors[static_cast<std::size_t>(i) % kColors.size()])}));
    }
    for (int i = 0; i < kStars; ++i) {
        engine::ShapeItem star =
            filledItem(starPath({0, 0}, 1, 0.45, 5), engine::Color{255, 210, 63, 255});
        star.stroke = kInk;
        star.strokeStyle = {0.08, engine::LineCap::Round, engine::LineJoin::Round, 4};
        addChild(markShape({std::move(star)}));
    }
    place();
}

bool Confetti::step() {
    if (++frame_ >= kFrames)
        return false;
    for (Piece& p : pieces_) {
        p.velocity.y += kGravity;
        // Paper flutters from side to side as it falls.
        p.at = p.at + p.velocity + engine::Point{1.6 * std::sin(p.sway + frame_ * 0.35), 0};
        p.angle += p.spin;
    }
    place();
    return true;
}

void Confetti::place() {
    const double t = static_cast<double>(frame_) / kFrames;
    // Everything fades over the last third.
    const double fade = t < 2.0 / 3 ? 1 : 1 - (t - 2.0 / 3) * 3;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        engine::DisplayObject& obj = childAt(i);
        obj.setTransform(engine::Affine::translation(pieces_[i].at.x, pieces_[i].at.y) *
                         engine::Affine::rotationDegrees(pieces_[i].angle));
        obj.setOpacity(fade);
    }
    const engine::Point centre{area_.x + area_.w / 2, area_.y + area_.h / 2};
    for (int i = 0; i < kStars; ++i) {
        engine::DisplayObject& star = childAt(pieces_.size() + static_cast<std::size_t>(i));
        const double angle = 2 * std::numbers::pi * i / kStars - std::numbers::pi / 2;
        const double out = 1 - (1 - t) * (1 - t);
        const double reach = 150 * out * std::min(area_.w, area_.h) / 400;
        const double size = 10 + 14 * std::sin(std::numbers::pi * std::min(t * 1.3, 1.0));
        star.setTransform(engine::Affine::translation(centre.x + reach * std::cos(angle),
                                                      centre.y + reach * std::sin(angle)) *
                          engine::Affine::rotationDegrees(200 * t) *
                          engine::Affine::scaling(size, size));
        star.setOpacity(fade);
    }
}

} // namespace effects
