#include "coloring/PaletteChoice.h"

#include "engine/display/Render.h"

#include <cmath>
#include <map>

namespace coloring {

namespace {

// As GetColor sizes its bitmap; 0 when it cannot make one.
int wholePixels(double size) {
    if (!std::isfinite(size) || size < 1 || size > 32767)
        return 0;
    return static_cast<int>(size);
}

int distance(engine::Rgb24 a, engine::Rgb24 b) {
    const auto channel = [](engine::Rgb24 v, int shift) { return int((v >> shift) & 0xFF); };
    int sum = 0;
    for (const int shift : {16, 8, 0}) {
        const int d = channel(a, shift) - channel(b, shift);
        sum += d * d;
    }
    return sum;
}

} // namespace

std::optional<engine::Rgb24> swatchColor(const engine::DisplayObject& swatch) {
    const int w = wholePixels(swatch.width()), h = wholePixels(swatch.height());
    if (w == 0 || h == 0)
        return std::nullopt;
    const engine::ImageBuffer bitmap = engine::renderAlone(swatch, w, h);
    // The middle fifth-to-four-fifths of each side: inside the outline of
    // any round or square swatch.
    std::map<engine::Rgb24, int> counts;
    for (int y = h / 5; y < h - h / 5; ++y)
        for (int x = w / 5; x < w - w / 5; ++x)
            ++counts[bitmap.pixel(x, y).rgb24()];
    if (counts.empty())
        return bitmap.pixel(w / 2, h / 2).rgb24();
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > best->second)
            best = it;
    return best->first;
}

std::optional<std::size_t> nearestColor(std::span<const std::optional<engine::Rgb24>> colors,
                                        engine::Rgb24 current) {
    current &= 0xFFFFFF;
    std::optional<std::size_t> best;
    int bestDistance = 0;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (!colors[i])
            continue;
        const int d = distance(*colors[i], current);
        if (!best || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace coloring
