#pragma once
// The drawing board's fixed tables: the pen colours and widths its buttons
// set, with the handler each board binds to each button, and what tells the
// two board screens apart. The entry hook binds in the order of these tables.

#include "engine/geom/Color.h"
#include "engine/geom/Geometry.h"
#include "shell/FrameMap.h"

#include <array>
#include <string_view>

namespace drawing {

// Which of the two board screens; also the column of handler names.
enum class BoardId { Draw, Draw2 };

struct ColorButton {
    std::string_view button;
    std::string_view handler;  // on "draw"
    std::string_view handler1; // on "draw2"
    engine::Rgb24 color;
};

inline constexpr std::array<ColorButton, 17> kColorButtons = {{
    {"red_btn", "red", "red1", 0xFF0000},
    {"blue_btn", "blue", "blue1", 0x0000CE},
    {"yellow_btn", "yellow", "yellow1", 0xFFFF39},
    {"green_btn", "green", "green111", 0x00CF31},
    {"orange_btn", "orange", "orange1", 0xFF6900},
    {"pink_btn", "pink", "pink1", 0xFF99FF},
    {"green1_btn", "green1", "green11", 0x006939},
    {"purple_btn", "purple", "purple1", 0x9900CC},
    {"brown_btn", "brown", "brown1", 0x6B3400},
    {"babyblue_btn", "babyblue", "babyblue1", 0x00CFFF},
    {"black_btn", "black", "black1", 0x000000},
    {"gray_btn", "gray", "gray1", 0x9C9A9C},
    {"nude_btn", "nude", "nude1", 0xFFCCCC},
    {"fuchia_btn", "fuchia", "fuchia1", 0xFF00CC},
    {"lime_btn", "lime", "lime1", 0xCCFF66},
    {"sea_btn", "sea", "sea1", 0x0000FF},
    {"white_btn", "white", "white1", 0xFFFFFF},
}};

struct WidthButton {
    std::string_view button;
    std::string_view handler;
    std::string_view handler1;
    double width;
};

inline constexpr std::array<WidthButton, 4> kWidthButtons = {{
    {"size1_btn", "size1", "size11", 5},
    {"size2_btn", "size2", "size21", 10},
    {"size3_btn", "size3", "size31", 16},
    {"size4_btn", "size4", "size41", 24},
}};

// The pen on entering a board: no stroke, black, 7 wide (a width no button
// sets).
inline constexpr double kEntryLineSize = 7;
inline constexpr engine::Rgb24 kEntryDrawColor = 0x000000;

inline constexpr std::string_view kClearControl = "reset_mc";
inline constexpr std::string_view kHomeControl = "home_mc";

// The canvas: the one rectangle, in AppRoot's units, that takes the board's
// presses, moves and releases.
inline constexpr engine::Rect kCanvasRect{89.85, 7.7, 449.75, 384.7};
inline constexpr engine::Rgb24 kCanvasFill = 0xFF0000;

// The widest pen reaches half its width past the canvas; strokes stay within
// this area.
inline constexpr engine::Rect kStrokeArea = kCanvasRect.inflated(24.0 / 2 + 1);

// Where a board shows its pen, in AppRoot's units: the free spot below the
// width buttons, clear of the canvas (and of the strokes that reach past it)
// and of the banner's strip below y 420.
inline constexpr engine::Rect kPenPreviewArea{555, 334, 75, 72};

// What differs between the two board screens: where each stands, the names
// of its handlers and of the objects it adds.
struct BoardInstance {
    BoardId id;
    std::string_view label;
    int frame;
    std::string_view clearShows; // the other board's label
    std::string_view mouseDown, mouseMove, mouseUp, clear, home;
    std::string_view canvasName, strokeLayerName;
};

inline constexpr BoardInstance kDrawBoard{BoardId::Draw,      shell::kDrawLabel, shell::kDrawFrame,
                                          shell::kDraw2Label, "MouseDown",       "MouseMove",
                                          "MouseUp",          "button",          "home",
                                          "Canvas_sp",        "Drawing_sh"};
inline constexpr BoardInstance kDraw2Board{
    BoardId::Draw2, shell::kDraw2Label, shell::kDraw2Frame, shell::kDrawLabel,
    "MouseDown1",   "MouseMove1",       "MouseUp1",         "button1",
    "home1",        "Canvas1_sp",       "Drawing1_sh"};

constexpr std::string_view handlerName(const ColorButton& b, BoardId board) {
    return board == BoardId::Draw ? b.handler : b.handler1;
}
constexpr std::string_view handlerName(const WidthButton& b, BoardId board) {
    return board == BoardId::Draw ? b.handler : b.handler1;
}

} // namespace drawing
