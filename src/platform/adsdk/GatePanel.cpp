#include "platform/adsdk/GatePanel.h"

#include "engine/geom/Color.h"
#include "platform/adsdk/GateGlyphs.h"

#include <string>

namespace platform::adsdk::gatepanel {

namespace {

// The keypad: three columns of keys, four rows (1 2 3, 4 5 6, 7 8 9, x 0).
constexpr double kKeySide = 76, kKeyGap = 12;
constexpr engine::Point kKeypadOrigin{324, 70};
// The lettering: a digit's box, and the space between glyphs.
constexpr double kGlyphW = 36, kGlyphH = 64, kGlyphGap = 10, kSignGap = 18;
// The sum, centred over the left part of the panel; the answer below it.
constexpr double kLeftCentre = 182;
constexpr double kSumTop = 120;
constexpr double kAnswerTop = 240, kBoxW = 60, kBoxH = 84;

constexpr engine::Color kDim = engine::Color::fromRgb24(0x000000, 120);
constexpr engine::Color kPanelColor = engine::Color::fromRgb24(0xFFFFFF);
constexpr engine::Color kInk = engine::Color::fromRgb24(0x2B2D42);
constexpr engine::Color kKeyColor = engine::Color::fromRgb24(0xE3ECFA);
constexpr engine::Color kBoxColor = engine::Color::fromRgb24(0xF1F1F4);
constexpr engine::Color kCancelColor = engine::Color::fromRgb24(0xEF6B6B);
constexpr engine::Color kCancelInk = engine::Color::fromRgb24(0xFFFFFF);

void fill(engine::Renderer& renderer, const engine::Path& path, engine::Color color) {
    renderer.fillPath(path, color, engine::FillRule::NonZero);
}

// The digits of a number, left to right, starting at x; returns the x after
// them.
double drawNumber(engine::Renderer& renderer, int number, double x, double top) {
    const std::string digits = std::to_string(number);
    for (const char c : digits) {
        fill(renderer, digitGlyph(c - '0', {x, top, kGlyphW, kGlyphH}), kInk);
        x += kGlyphW + kGlyphGap;
    }
    return x - kGlyphGap;
}

double numberWidth(int number) {
    const double n = double(std::to_string(number).size());
    return n * kGlyphW + (n - 1) * kGlyphGap;
}

engine::Rect answerBox(int index) {
    const double x = answerRect().x + kGlyphW + kSignGap + index * (kBoxW + kGlyphGap);
    return {x, kAnswerTop, kBoxW, kBoxH};
}

} // namespace

engine::Rect keyRect(int key) {
    // 1 to 9 fill the first three rows; the cancel key and 0 the last.
    const int slot = key == kCancel ? 9 : key == 0 ? 10 : key - 1;
    const int column = slot % 3, row = slot / 3;
    return {kKeypadOrigin.x + column * (kKeySide + kKeyGap),
            kKeypadOrigin.y + row * (kKeySide + kKeyGap), kKeySide, kKeySide};
}

std::optional<int> keyAt(engine::Point stage) {
    for (int key = 0; key < kKeyCount; ++key)
        if (keyRect(key).contains(stage))
            return key;
    return std::nullopt;
}

engine::Rect answerRect() {
    const double w =
        kGlyphW + kSignGap + ParentalGate::kAnswerDigits * (kBoxW + kGlyphGap) - kGlyphGap;
    return {kLeftCentre - w / 2, kAnswerTop, w, kBoxH};
}

void render(engine::Renderer& renderer, const platform::StageViewport& viewport,
            const ParentalGate& gate) {
    renderer.setTransform({});
    const platform::DeviceRect device = viewport.deviceArea();
    fill(renderer, roundedRect(device.toRect(), 0), kDim);

    renderer.setTransform(viewport.stageToDevice());
    fill(renderer, roundedRect(kPanel, 28), kPanelColor);

    // The sum: "23 + 6", centred over the left part.
    const double width =
        numberWidth(gate.left()) + kSignGap + kGlyphW + kSignGap + numberWidth(gate.right());
    double x = kLeftCentre - width / 2;
    x = drawNumber(renderer, gate.left(), x, kSumTop) + kSignGap;
    fill(renderer, plusGlyph({x, kSumTop + (kGlyphH - kGlyphW) / 2, kGlyphW, kGlyphW}), kInk);
    drawNumber(renderer, gate.right(), x + kGlyphW + kSignGap, kSumTop);

    // "= [ ][ ]" with the digits typed so far.
    const engine::Rect answer = answerRect();
    fill(renderer, equalsGlyph({answer.x, kAnswerTop + (kBoxH - kGlyphW) / 2, kGlyphW, kGlyphW}),
         kInk);
    for (int i = 0; i < ParentalGate::kAnswerDigits; ++i) {
        const engine::Rect box = answerBox(i);
        fill(renderer, roundedRect(box, 12), kBoxColor);
        if (i < int(gate.typed().size()))
            fill(renderer,
                 digitGlyph(gate.typed()[std::size_t(i)],
                            {box.x + (box.w - kGlyphW) / 2, box.y + (box.h - kGlyphH) / 2, kGlyphW,
                             kGlyphH}),
                 kInk);
    }

    // The keypad.
    for (int key = 0; key < kKeyCount; ++key) {
        const engine::Rect r = keyRect(key);
        const bool cancel = key == kCancel;
        fill(renderer, roundedRect(r, 18), cancel ? kCancelColor : kKeyColor);
        if (cancel) {
            const double side = r.w * 0.4;
            fill(renderer, crossGlyph({r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side}),
                 kCancelInk);
        } else {
            const double w = r.w * 0.4, h = r.h * 0.62;
            fill(renderer, digitGlyph(key, {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h}), kInk);
        }
    }
}

} // namespace platform::adsdk::gatepanel
