#include "effects/ChoiceMarks.h"

#include "effects/MarkShapes.h"

namespace effects {

namespace {

constexpr engine::Color kInk{43, 36, 64, 255};
constexpr engine::Color kWhite{255, 255, 255, 255};

engine::Color withAlpha(engine::Color c, double alpha) {
    c.a = static_cast<std::uint8_t>(alpha * 255 + 0.5);
    return c;
}

engine::Path outlinePath(const engine::Rect& r, MarkOutline outline, double grow) {
    const engine::Rect g = r.inflated(grow);
    if (outline.kind == MarkOutline::Kind::Ellipse)
        return ellipsePath(g);
    return roundedRectPath(g, outline.cornerRadius + grow);
}

} // namespace

std::unique_ptr<engine::Container> chosenRing(const engine::Rect& bounds, MarkOutline outline,
                                              double offset) {
    constexpr engine::Color kGlow{255, 200, 40, 255};
    auto ring = std::make_unique<engine::Container>();
    ring->setReceivesPointer(false);
    const double outer = offset + kRingWidth / 2;
    // The glow lies beyond the ring, so it never tints the control itself.
    ring->addChild(markShape({
        strokedItem(outlinePath(bounds, outline, outer + 3), withAlpha(kGlow, 0.22), 6),
        strokedItem(outlinePath(bounds, outline, outer + 1.5), withAlpha(kGlow, 0.45), 3),
    }));
    ring->addChild(markShape({
        strokedItem(outlinePath(bounds, outline, offset), kInk, kRingWidth),
        strokedItem(outlinePath(bounds, outline, offset), kWhite, kRingWidth / 2),
    }));
    return ring;
}

std::unique_ptr<engine::Shape> pressedShade(const engine::Rect& bounds, MarkOutline outline) {
    // The veil, and a darker rim inside the edge like the shadow of a
    // pushed-in key.
    return markShape({filledItem(outlinePath(bounds, outline, -1.5), withAlpha(kInk, 0.3)),
                      strokedItem(outlinePath(bounds, outline, -4), withAlpha(kInk, 0.45), 4)});
}

} // namespace effects
