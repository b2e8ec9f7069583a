#include "platform/common/StageBars.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// One of the stage's four outermost pixel lines, with running totals of
// each channel so that the mean of any stretch of it costs the same. The
// channels are the four bytes of the stored premultiplied word, whichever
// order they are in: a mean of opaque pixels is the same either way.
class EdgeLine {
  public:
    // `length` pixels from `first`, `step` words apart in the image.
    EdgeLine(const std::uint32_t* first, int length, std::ptrdiff_t step)
        : sums_(std::size_t(length) + 1), inverse_(std::size_t(length) + 1) {
        Sum total{};
        for (int i = 0; i < length; ++i) {
            const std::uint32_t p = first[i * step];
            for (int c = 0; c < 4; ++c)
                total[std::size_t(c)] += (p >> (8 * c)) & 0xFF;
            sums_[std::size_t(i) + 1] = total;
        }
        for (std::size_t n = 1; n < inverse_.size(); ++n)
            inverse_[n] = 1.0f / float(n);
    }

    int length() const { return int(sums_.size()) - 1; }

    // The pixel a bar pixel at `distance` (1 beside the stage) and at
    // `along` on the line (which may lie past either end, for the corners)
    // takes.
    std::uint32_t barPixel(int distance, int along) const {
        const BarBlend blend = barBlend(length(), distance);
        const Means nearby = mean(along, blend.nearReach);
        const Means far = mean(along, blend.farReach);
        std::uint32_t p = 0;
        for (std::size_t c = 0; c < 4; ++c) {
            const float level = nearby[c] + (far[c] - nearby[c]) * blend.farWeight + 0.5f;
            p |= std::min(std::uint32_t(level), 0xFFu) << (8 * c);
        }
        return p;
    }

  private:
    using Sum = std::array<std::uint32_t, 4>;
    using Means = std::array<float, 4>;

    // The mean of each channel over the pixels within `reach` of `along`,
    // clamped to the line's ends.
    Means mean(int along, int reach) const {
        const int last = length() - 1;
        const int lo = std::clamp(along - reach, 0, last), hi = std::clamp(along + reach, 0, last);
        const Sum& a = sums_[std::size_t(lo)];
        const Sum& b = sums_[std::size_t(hi) + 1];
        const float inverse = inverse_[std::size_t(hi - lo + 1)];
        Means m;
        for (std::size_t c = 0; c < 4; ++c)
            m[c] = float(b[c] - a[c]) * inverse;
        return m;
    }

    std::vector<Sum> sums_;      // sums_[i]: channels of pixels 0..i-1
    std::vector<float> inverse_; // inverse_[n] = 1 / n
};

enum class Side { Top, Bottom, Left, Right };

struct Bar {
    Side side;
    DeviceRect area;
    DeviceRect edge; // the stage's pixel line it grows from
};

std::array<Bar, 4> barsAround(const DeviceRect& stage, const DeviceRect& device) {
    return {{
        {Side::Top,
         DeviceRect::fromEdges(device.x, device.y, device.right(), stage.y),
         {stage.x, stage.y, stage.w, 1}},
        {Side::Bottom,
         DeviceRect::fromEdges(device.x, stage.bottom(), device.right(), device.bottom()),
         {stage.x, stage.bottom() - 1, stage.w, 1}},
        {Side::Left,
         DeviceRect::fromEdges(device.x, stage.y, stage.x, stage.bottom()),
         {stage.x, stage.y, 1, stage.h}},
        {Side::Right,
         DeviceRect::fromEdges(stage.right(), stage.y, device.right(), stage.bottom()),
         {stage.right() - 1, stage.y, 1, stage.h}},
    }};
}

} // namespace

BarBlend barBlend(int edgeLength, int distance) {
    const int beyond = std::max(distance - 1, 0);
    const int fade = std::max(1, edgeLength / kBarFadeShare);
    return {std::min(beyond / kBarBlendSlope, std::max(1, edgeLength / kBarNearShare)),
            std::max(1, edgeLength / kBarFarShare), float(std::min(beyond, fade)) / float(fade)};
}

DeviceRect barsFedBy(const DeviceRect& changed, const DeviceRect& stage, const DeviceRect& device) {
    DeviceRect fed;
    if (stage.empty())
        return fed;
    for (const Bar& bar : barsAround(stage, device))
        if (!bar.area.empty() && !changed.intersected(bar.edge).empty())
            fed = fed.united(bar.area);
    return fed;
}

void paintStageBars(engine::ImageBuffer& image, const DeviceRect& stage, const DeviceRect& region) {
    if (stage.empty() || !image.data())
        return;
    auto* const pixels = reinterpret_cast<std::uint32_t*>(image.data());
    const std::ptrdiff_t stride = image.width(); // words per row
    const auto at = [&](int x, int y) { return pixels + std::ptrdiff_t(y) * stride + x; };

    const DeviceRect device{0, 0, image.width(), image.height()};
    for (const Bar& bar : barsAround(stage, device)) {
        const DeviceRect part = bar.area.intersected(region);
        if (part.empty())
            continue;
        const bool across = bar.side == Side::Top || bar.side == Side::Bottom;
        const EdgeLine line(at(bar.edge.x, bar.edge.y), across ? bar.edge.w : bar.edge.h,
                            across ? 1 : stride);
        for (int y = part.y; y < part.bottom(); ++y) {
            std::uint32_t* row = at(0, y);
            switch (bar.side) {
            case Side::Top:
            case Side::Bottom: {
                const int distance = bar.side == Side::Top ? stage.y - y : y - bar.edge.y;
                for (int x = part.x; x < part.right(); ++x)
                    row[x] = line.barPixel(distance, x - stage.x);
                break;
            }
            case Side::Left:
                for (int x = part.x; x < part.right(); ++x)
                    row[x] = line.barPixel(stage.x - x, y - stage.y);
                break;
            case Side::Right:
                for (int x = part.x; x < part.right(); ++x)
                    row[x] = line.barPixel(x - bar.edge.x, y - stage.y);
                break;
            }
        }
    }
}

} // namespace platform
