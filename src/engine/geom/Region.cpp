#include "engine/geom/Region.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace engine {

Region::Region(const DeviceRect& r) {
    if (!r.empty())
        rects_.push_back(r);
}

Region Region::of(std::span<const DeviceRect> rects) {
    Region region;
    region.rects_.reserve(rects.size());
    for (const DeviceRect& r : rects)
        if (!r.empty())
            region.rects_.push_back(r);
    region.normalize();
    return region;
}

Region Region::covering(std::span<const Rect> rects) {
    Region region;
    region.rects_.reserve(rects.size());
    for (const Rect& r : rects) {
        if (r.empty() || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) ||
            !std::isfinite(r.h))
            continue;
        const DeviceRect whole =
            DeviceRect::fromEdges(int(std::floor(r.x)), int(std::floor(r.y)),
                                  int(std::ceil(r.right())), int(std::ceil(r.bottom())));
        if (!whole.empty())
            region.rects_.push_back(whole);
    }
    region.normalize();
    return region;
}

void Region::add(const DeviceRect& r) {
    if (r.empty())
        return;
    rects_.push_back(r);
    if (rects_.size() > 1)
        normalize();
}

void Region::add(const Region& other) {
    if (other.empty())
        return;
    rects_.insert(rects_.end(), other.rects_.begin(), other.rects_.end());
    normalize();
}

namespace {

// Where the last band of `rects`, from `band` on, has the spans of the band
// from `previous` to `band` and starts where that one ends, the band above
// grows down over it and it goes, as the banded form has it. Returns
// whether it did.
bool joinBandAbove(std::vector<DeviceRect>& rects, std::size_t previous, std::size_t band) {
    const std::size_t n = rects.size() - band;
    const auto from = rects.begin();
    if (band - previous != n || rects[previous].bottom() != rects[band].y ||
        !std::equal(from + std::ptrdiff_t(previous), from + std::ptrdiff_t(band),
                    from + std::ptrdiff_t(band), [](const DeviceRect& a, const DeviceRect& b) {
                        return a.x == b.x && a.w == b.w;
                    }))
        return false;
    const int bottom = rects[band].bottom();
    for (std::size_t k = previous; k < band; ++k)
        rects[k].h = bottom - rects[k].y;
    rects.resize(band);
    return true;
}

} // namespace

Region Region::intersected(const DeviceRect& r) const {
    Region out;
    if (r.empty() || rects_.empty())
        return out;
    // The bands lie top to bottom, so the first that reaches below r's top
    // is found by halving; each band down to r's bottom is cut to r's sides.
    // Cut, a band may come out with the spans of the one above it, which it
    // then joins, as the banded form has it.
    auto it = std::partition_point(rects_.begin(), rects_.end(),
                                   [&](const DeviceRect& a) { return a.bottom() <= r.y; });
    std::size_t previous = 0, band = 0; // where the last two bands start in out
    bool hasPrevious = false;
    while (it != rects_.end() && it->y < r.bottom()) {
        const int top = std::max(it->y, r.y), bottom = std::min(it->bottom(), r.bottom());
        const int rowY = it->y;
        band = out.rects_.size();
        for (; it != rects_.end() && it->y == rowY; ++it) {
            const int left = std::max(it->x, r.x), right = std::min(it->right(), r.right());
            if (left < right)
                out.rects_.push_back(DeviceRect::fromEdges(left, top, right, bottom));
        }
        const std::size_t n = out.rects_.size() - band;
        if (n == 0)
            continue;
        if (hasPrevious && joinBandAbove(out.rects_, previous, band))
            continue;
        previous = band;
        hasPrevious = true;
    }
    return out;
}

namespace {

enum class SpanOp { Intersect, Subtract };

// The spans of a banded form's rectangles that cross the rows from `top`
// down, left to right. `at` moves on through the bands as `top` does: the
// bands lie top to bottom, each band's rectangles side by side.
void spansAt(std::span<const DeviceRect> rects, int top, std::size_t& at,
             std::vector<std::pair<int, int>>& out) {
    out.clear();
    while (at < rects.size() && rects[at].bottom() <= top)
        ++at;
    for (std::size_t i = at; i < rects.size() && rects[i].y <= top; ++i)
        out.emplace_back(rects[i].x, rects[i].right());
}

// a's spans combined with b's, both sorted and disjoint.
void combineSpans(const std::vector<std::pair<int, int>>& a,
                  const std::vector<std::pair<int, int>>& b, SpanOp op,
                  std::vector<std::pair<int, int>>& out) {
    out.clear();
    std::size_t j = 0;
    for (auto [left, right] : a) {
        while (j < b.size() && b[j].second <= left)
            ++j;
        for (std::size_t k = j; k < b.size() && b[k].first < right; ++k) {
            if (op == SpanOp::Intersect) {
                out.emplace_back(std::max(left, b[k].first), std::min(right, b[k].second));
                continue;
            }
            if (b[k].first > left)
                out.emplace_back(left, b[k].first);
            left = std::max(left, b[k].second);
        }
        if (op == SpanOp::Subtract && left < right)
            out.emplace_back(left, right);
    }
}

} // namespace

// Both forms are cut at every row where a rectangle of either starts or
// ends; between two such rows each is one set of spans.
Region Region::combined(const Region& other, bool subtract) const {
    // Rows apart: nothing in common (the bands' first and last rows tell,
    // without a walk over the spans).
    if (empty() || other.empty() || rects_.front().y >= other.rects_.back().bottom() ||
        other.rects_.front().y >= rects_.back().bottom())
        return subtract ? *this : Region{};
    // A banded form's rows where bands start and end come in order.
    const auto bandEdges = [](const std::vector<DeviceRect>& rects) {
        std::vector<int> out;
        for (std::size_t i = 0; i < rects.size(); ++i)
            if (i == 0 || rects[i].y != rects[i - 1].y) {
                if (out.empty() || out.back() != rects[i].y)
                    out.push_back(rects[i].y);
                out.push_back(rects[i].bottom());
            }
        return out;
    };
    const std::vector<int> own = bandEdges(rects_), theirs = bandEdges(other.rects_);
    std::vector<int> edges;
    edges.reserve(own.size() + theirs.size());
    std::merge(own.begin(), own.end(), theirs.begin(), theirs.end(), std::back_inserter(edges));
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const SpanOp op = subtract ? SpanOp::Subtract : SpanOp::Intersect;
    // The bands come out top to bottom, so the banded form is built as
    // they come: a band with the spans of the one just above it, touching
    // it, grows that one.
    Region out;
    std::vector<std::pair<int, int>> a, b, spans, previous;
    std::size_t atA = 0, atB = 0, bandStart = 0;
    for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
        const int top = edges[e], bottom = edges[e + 1];
        spansAt(rects_, top, atA, a);
        if (a.empty())
            continue;
        spansAt(other.rects_, top, atB, b);
        combineSpans(a, b, op, spans);
        std::erase_if(spans, [](const std::pair<int, int>& s) { return s.first >= s.second; });
        if (spans.empty())
            continue;
        if (spans == previous && out.rects_.size() > bandStart &&
            out.rects_.back().bottom() == top) {
            for (std::size_t i = bandStart; i < out.rects_.size(); ++i)
                out.rects_[i].h = bottom - out.rects_[i].y;
            continue;
        }
        bandStart = out.rects_.size();
        for (const auto& [l, r] : spans)
            out.rects_.push_back(DeviceRect::fromEdges(l, top, r, bottom));
        previous.swap(spans);
    }
    return out;
}

Region Region::ofBandedSubset(std::vector<DeviceRect> rects) {
    Region out;
    out.rects_.reserve(rects.size());
    std::size_t previous = 0;
    bool hasPrevious = false;
    for (std::size_t i = 0; i < rects.size();) {
        const std::size_t band = out.rects_.size();
        const int top = rects[i].y;
        for (; i < rects.size() && rects[i].y == top; ++i)
            out.rects_.push_back(rects[i]);
        if (hasPrevious && joinBandAbove(out.rects_, previous, band))
            continue;
        previous = band;
        hasPrevious = true;
    }
    return out;
}

Region Region::intersected(const Region& other) const {
    return combined(other, false);
}

Region Region::subtracted(const Region& other) const {
    return combined(other, true);
}

bool Region::intersects(const DeviceRect& r) const {
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const DeviceRect& own) { return !own.intersected(r).empty(); });
}

bool Region::intersects(const Region& other) const {
    if (bounds().intersected(other.bounds()).empty())
        return false;
    return std::any_of(other.rects_.begin(), other.rects_.end(),
                       [&](const DeviceRect& r) { return intersects(r); });
}

DeviceRect Region::bounds() const {
    DeviceRect all;
    for (const DeviceRect& r : rects_)
        all = all.united(r);
    return all;
}

std::int64_t Region::area() const {
    std::int64_t n = 0;
    for (const DeviceRect& r : rects_)
        n += std::int64_t(r.w) * std::int64_t(r.h);
    return n;
}

void Region::normalize() {
    if (rects_.size() < 2)
        return;
    // Rows are cut wherever a rectangle starts or ends; within each band
    // the spans of the rectangles crossing it are merged.
    std::vector<int> edges;
    edges.reserve(rects_.size() * 2);
    for (const DeviceRect& r : rects_) {
        edges.push_back(r.y);
        edges.push_back(r.bottom());
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<DeviceRect> whole = std::move(rects_);
    std::sort(whole.begin(), whole.end(),
              [](const DeviceRect& a, const DeviceRect& b) { return a.y < b.y; });

    std::vector<DeviceRect> out, active;
    std::vector<std::pair<int, int>> spans, merged, previous;
    std::size_t next = 0, bandStart = 0;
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
    rects_ = std::move(out);
}

} // namespace engine
