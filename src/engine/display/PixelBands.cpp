#include "engine/display/PixelBands.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

std::vector<DeviceRect> pixelBands(std::span<const Rect> rects) {
    std::vector<DeviceRect> whole;
    whole.reserve(rects.size());
    for (const Rect& r : rects) {
        if (r.empty() || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) ||
            !std::isfinite(r.h))
            continue;
        whole.push_back(DeviceRect::fromEdges(int(std::floor(r.x)), int(std::floor(r.y)),
                                              int(std::ceil(r.right())),
                                              int(std::ceil(r.bottom()))));
    }
    std::vector<int> edges;
    edges.reserve(whole.size() * 2);
    for (const DeviceRect& r : whole) {
        edges.push_back(r.y);
        edges.push_back(r.bottom());
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::sort(whole.begin(), whole.end(),
              [](const DeviceRect& a, const DeviceRect& b) { return a.y < b.y; });

    std::vector<DeviceRect> out, active;
    std::vector<std::pair<int, int>> spans, merged, previous;
    std::size_t next = 0, bandStart = out.size();
    for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
        const int top = edges[e], bottom = edges[e + 1];
        while (next < whole.size() && whole[next].y <= top)
            active.push_back(whole[next++]);
        std::erase_if(active, [&](const DeviceRect& r) { return r.bottom() <= top; });
        spans.clear();
        for (const DeviceRect& r : active)
            spans.emplace_back(r.x, r.right());
        std::sort(spans.begin(), spans.end());
        merged.clear();
        for (const auto& s : spans) {
            if (!merged.empty() && s.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, s.second);
            else
                merged.push_back(s);
        }
        // A band with the same spans as the one just above it, and
        // touching it, grows that one downwards.
        if (!merged.empty() && merged == previous && out.size() > bandStart &&
            out.back().bottom() == top) {
            for (std::size_t i = bandStart; i < out.size(); ++i)
                out[i].h = bottom - out[i].y;
            continue;
        }
        bandStart = out.size();
        for (const auto& [l, r] : merged)
            out.push_back(DeviceRect::fromEdges(l, top, r, bottom));
        previous.swap(merged);
    }
    return out;
}

} // namespace engine
