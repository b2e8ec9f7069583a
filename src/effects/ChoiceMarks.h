#pragma once
// The marks that show a control's state without touching its own drawing:
// a bold ring round the chosen one, and a shade over one held down. Both lie
// in separate shapes above the control, so its size, its hit area and the
// colours sampled from it stay as the artwork makes them.

#include "engine/display/Container.h"
#include "engine/display/Shape.h"
#include "engine/geom/Geometry.h"

#include <memory>

namespace effects {

// The outline a mark follows: round swatches, or rounded-square buttons
// with the given corner radius.
struct MarkOutline {
    enum class Kind { Ellipse, RoundedRect } kind = Kind::Ellipse;
    double cornerRadius = 0;
};

// How thick the ring is, and by default how far it reaches beyond the
// bounds it goes round.
inline constexpr double kRingWidth = 6.5;

// A white ring edged in dark ink round `bounds`, its middle `offset` beyond
// them (by default the ring lies wholly outside), with a soft golden glow
// beyond it: readable on any colour and on any background.
std::unique_ptr<engine::Container> chosenRing(const engine::Rect& bounds, MarkOutline outline,
                                              double offset = kRingWidth / 2);

// A translucent dark veil over `bounds`, drawn slightly inside them, so a
// control held down looks pushed in.
std::unique_ptr<engine::Shape> pressedShade(const engine::Rect& bounds, MarkOutline outline);

} // namespace effects
