#pragma once
// Colour value types: Rgb24 (0xRRGGBB, no alpha), Color (straight-alpha RGBA,
// 8 bits a channel) and ColorTransform (per-channel multiplier and offset).

#include <algorithm>
#include <cstdint>

namespace engine {

using Rgb24 = std::uint32_t;

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr bool operator==(const Color&) const = default;
    static constexpr Color fromRgb24(Rgb24 rgb, std::uint8_t alpha = 255) {
        return {static_cast<std::uint8_t>((rgb >> 16) & 0xFF),
                static_cast<std::uint8_t>((rgb >> 8) & 0xFF), static_cast<std::uint8_t>(rgb & 0xFF),
                alpha};
    }
    constexpr Rgb24 rgb24() const { return (Rgb24{r} << 16) | (Rgb24{g} << 8) | Rgb24{b}; }
};

// Each channel of each pixel drawn becomes channel * multiplier + offset,
// clamped to 0..255. Channels are straight (not premultiplied) values 0..255.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    constexpr bool operator==(const ColorTransform&) const = default;
    constexpr bool isIdentity() const { return *this == ColorTransform{}; }

    // The transform that paints every pixel in `rgb`, keeping its own opacity.
    static constexpr ColorTransform fill(Rgb24 rgb) {
        return {
            0, 0, 0, 1, double((rgb >> 16) & 0xFF), double((rgb >> 8) & 0xFF), double(rgb & 0xFF),
            0};
    }
    static constexpr ColorTransform opacity(double alpha) {
        ColorTransform t;
        t.alphaMultiplier = alpha;
        return t;
    }

    constexpr Color apply(Color c) const {
        return {channel(c.r, redMultiplier, redOffset), channel(c.g, greenMultiplier, greenOffset),
                channel(c.b, blueMultiplier, blueOffset),
                channel(c.a, alphaMultiplier, alphaOffset)};
    }

    // The transform that applies `inner` first and then this one: a child's
    // transform concatenated under its parent's is parent.concat(child).
    constexpr ColorTransform concat(const ColorTransform& inner) const {
        return {redMultiplier * inner.redMultiplier,
                greenMultiplier * inner.greenMultiplier,
                blueMultiplier * inner.blueMultiplier,
                alphaMultiplier * inner.alphaMultiplier,
                inner.redOffset * redMultiplier + redOffset,
                inner.greenOffset * greenMultiplier + greenOffset,
                inner.blueOffset * blueMultiplier + blueOffset,
                inner.alphaOffset * alphaMultiplier + alphaOffset};
    }

  private:
    static constexpr std::uint8_t channel(std::uint8_t v, double mul, double off) {
        // Clamped first, so adding one half to round can never pass 255.5.
        return static_cast<std::uint8_t>(std::clamp(v * mul + off, 0.0, 255.0) + 0.5);
    }
};

} // namespace engine
