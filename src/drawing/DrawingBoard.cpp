#include "drawing/DrawingBoard.h"

#include "app/AppRoot.h"
#include "app/Screens.h"
#include "engine/display/Shape.h"

#include <memory>

namespace drawing {

namespace {

std::unique_ptr<engine::Container> makeCanvas(std::string_view name) {
    auto canvas = std::make_unique<engine::Container>(engine::ObjectKind::Clip);
    canvas->setName(std::string(name));
    auto fill = std::make_unique<engine::Shape>();
    fill->fillRect(kCanvasRect, kCanvasFill);
    canvas->addChild(std::move(fill));
    // Never seen, yet hit like an opaque object: the pointer test ignores
    // opacity.
    canvas->setOpacity(0);
    return canvas;
}

} // namespace

DrawingBoard::DrawingBoard(app::AppRoot& root, const BoardInstance& instance)
    : root_(root), instance_(instance) {}

void DrawingBoard::enter() {
    root_.stopPlayback();

    Drawing = 0;
    LineSize = kEntryLineSize;
    DrawColor = kEntryDrawColor;

    for (const ColorButton& b : kColorButtons)
        root_.bindClick(b.button, [this, color = b.color] { setPenColor(color); });
    for (const WidthButton& b : kWidthButtons)
        root_.bindClick(b.button, [this, width = b.width] { setPenWidth(width); });

    Canvas_sp = &static_cast<engine::Container&>(root_.addOnTop(makeCanvas(instance_.canvasName)));
    auto layer = std::make_unique<StrokeLayer>();
    layer->setName(std::string(instance_.strokeLayerName));
    layer->setExpectedArea(kStrokeArea);
    Drawing_sh = &static_cast<StrokeLayer&>(root_.addOnTop(std::move(layer)));

    using engine::PointerEventType;
    Canvas_sp->on(PointerEventType::Press, [this](const engine::PointerEvent& e) { MouseDown(e); });
    Canvas_sp->on(PointerEventType::Release, [this](const engine::PointerEvent& e) { MouseUp(e); });
    Canvas_sp->on(PointerEventType::Move, [this](const engine::PointerEvent& e) { MouseMove(e); });
    root_.bindClick(kClearControl, [this] { clear(); });
    root_.bindClick(kHomeControl, [this] { home(); });
}

engine::Point DrawingBoard::strokePoint(const engine::PointerEvent& event) const {
    return Drawing_sh->stageToLocal(event.stagePoint);
}

void DrawingBoard::MouseDown(const engine::PointerEvent& event) {
    const engine::Point p = strokePoint(event);
    Drawing = 1;
    // Colour and width are taken here, once: the stroke keeps them.
    Drawing_sh->lineStyle(LineSize, static_cast<engine::Rgb24>(DrawColor));
    Drawing_sh->moveTo(p);
}

void DrawingBoard::MouseMove(const engine::PointerEvent& event) {
    const engine::Point p = strokePoint(event);
    if (Drawing == 1)
        Drawing_sh->lineTo(p);
}

void DrawingBoard::MouseUp(const engine::PointerEvent&) {
    Drawing = 0;
}

void DrawingBoard::removeCanvasAndStrokes() {
    // Both are removed before the move: entering a frame leaves objects
    // added by code in place, so a board left with them would show its
    // strokes on the next screen.
    if (Canvas_sp)
        root_.removeAdded(*Canvas_sp);
    if (Drawing_sh)
        root_.removeAdded(*Drawing_sh);
    Canvas_sp = nullptr;
    Drawing_sh = nullptr;
}

void DrawingBoard::clear() {
    removeCanvasAndStrokes();
    root_.showScreen(instance_.clearShows);
}

void DrawingBoard::home() {
    removeCanvasAndStrokes();
    root_.playSequence(app::screens::kHome, app::screens::kHomeMenuFrame);
}

} // namespace drawing
