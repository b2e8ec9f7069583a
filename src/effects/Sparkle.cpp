#include "effects/Sparkle.h"

#include "effects/MarkShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace effects {

namespace {

constexpr int kStars = 8;
constexpr engine::Color kInk{43, 36, 64, 255};
constexpr engine::Color kWhite{255, 255, 255, 255};
constexpr std::array<engine::Color, SparkleStars::kColors> kStarColors = {{
    {255, 210, 63, 255},
    {255, 120, 190, 255},
    {80, 210, 255, 255},
    {140, 230, 90, 255},
}};

// The parts' sizes as shares of the reach: the ring's radius, the stars'
// flight, the stars' tips.
constexpr double kRingShare = 0.8;
constexpr double kFlightShare = 0.7;
constexpr double kStarShare = 0.24;
// The widest edge a star has, as a share of its size: its white halo.
constexpr double kStarHalo = 0.6;
// The ring's strokes, in layer units at its full size.
constexpr double kRingInk = 6, kRingCore = 3;

double easeOut(double t) {
    return 1 - (1 - t) * (1 - t);
}

// A star of tips 1 from its centre in `color`: a white halo round a dark
// rim, the rim showing on pale fills, the halo on dark ones.
std::vector<engine::ShapeItem> starItems(engine::Color color) {
    const engine::Path tips = starPath({0, 0}, 1, 0.45, 4);
    engine::ShapeItem star = filledItem(tips, color);
    star.stroke = kInk;
    star.strokeStyle = {0.24, engine::LineCap::Round, engine::LineJoin::Round, 4};
    return {strokedItem(tips, kWhite, kStarHalo), std::move(star)};
}

// The band `width` wide round the circle of radius r about the origin,
// filled: what stroking the circle with round joins paints, at a fraction
// of the cost.
engine::ShapeItem bandItem(double r, double width, engine::Color color) {
    engine::ShapeItem item = filledItem(bandPath(r - width / 2, r + width / 2), color);
    item.fillRule = engine::FillRule::EvenOdd;
    return item;
}

} // namespace

SparkleStars::SparkleStars() {
    for (std::size_t i = 0; i < kColors; ++i)
        stars_[i] = std::make_shared<const engine::PreparedForm>(starItems(kStarColors[i]));
}

double Sparkle::reachFor(const engine::Rect& area) {
    const double across = std::sqrt(std::max(0.0, area.w) * std::max(0.0, area.h));
    return std::clamp(0.6 * across, kMinReach, kMaxReach);
}

Sparkle::Sparkle(engine::Point at, const engine::Rect& area, const engine::Rect& room,
                 const SparkleStars* stars)
    : at_(at), reach_(reachFor(area)) {
    if (!room.empty()) {
        const double toEdge =
            std::min({at.x - room.x, room.right() - at.x, at.y - room.y, room.bottom() - at.y});
        reach_ = std::clamp(toEdge, kMinReach, reach_);
        const double rx = std::min(reach_, room.w / 2), ry = std::min(reach_, room.h / 2);
        at_ = {std::clamp(at.x, room.x + rx, room.right() - rx),
               std::clamp(at.y, room.y + ry, room.bottom() - ry)};
    }
    // The ring at its full size, scaled down while it swells: white edged in
    // ink on both sides.
    const double r = kRingShare * reach_;
    addChild(markShape({bandItem(r, kRingInk, kInk), bandItem(r, kRingCore, kWhite)}));
    for (int i = 0; i < kStars; ++i) {
        const auto colour = static_cast<std::size_t>(i) % kStarColors.size();
        if (stars)
            addChild(markShape(stars->star(colour)));
        else
            addChild(markShape(starItems(kStarColors[colour])));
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
    // Out in the first third, then a twinkle in place, fading over the last
    // third.
    const double out = easeOut(std::min(1.0, t * 3));
    const double fade = t < 2.0 / 3 ? 1 : 1 - (t - 2.0 / 3) * 3;

    // The ring swells out with the stars and is gone once they are out: a
    // ring as big as the sparkle repaints all it covers each frame.
    engine::DisplayObject& ring = childAt(0);
    const double swell = 0.3 + 0.7 * out;
    ring.setTransform(engine::Affine::translation(at_.x, at_.y) *
                      engine::Affine::scaling(swell, swell));
    ring.setOpacity(std::max(0.0, 1 - t * 2.5));
    ring.setVisible(t * 2.5 < 1);

    // Drawn no further out than the reach: the flight plus a tip and its
    // halo. The stars stand upright, so the box each repaints is no wider
    // than the star.
    const double tipMax = kStarShare * reach_;
    const double flight =
        std::min(kFlightShare * reach_, reach_ - tipMax * (1 + kStarHalo / 2) - 4);
    for (int i = 0; i < kStars; ++i) {
        engine::DisplayObject& star = childAt(static_cast<std::size_t>(i) + 1);
        const double angle = 2 * std::numbers::pi * i / kStars + 0.3;
        // Every other star flies a little less far and is a little smaller,
        // so the ring looks lively; each twinkles in its own time.
        const bool big = i % 2 == 0;
        const double twinkle = 0.85 + 0.15 * std::cos(2 * std::numbers::pi * (t * 2.5 + i * 0.3));
        const double size = tipMax * (big ? 1.0 : 0.75) * (0.5 + 0.5 * out) * twinkle;
        // Never over the centre, where the tap shows its new colour.
        const double reach =
            std::max(flight * (big ? 1.0 : 0.72) * out + 4, size * (1 + kStarHalo / 2) + 3);
        star.setTransform(engine::Affine::translation(at_.x + reach * std::cos(angle),
                                                      at_.y + reach * std::sin(angle)) *
                          engine::Affine::scaling(size, size));
        star.setOpacity(fade);
    }
}

} // namespace effects
