#include "drawing/StrokeCache.h"

#include "engine/gfx/Paint.h"
#include "engine/gfx/RenderBackend.h"

#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

bool covers(const engine::Rect& outer, const engine::Rect& inner) {
    return inner.empty() || (!outer.empty() && inner.x >= outer.x && inner.y >= outer.y &&
                             inner.right() <= outer.right() && inner.bottom() <= outer.bottom());
}

engine::Paint penPaint(engine::Rgb24 color, const engine::ColorTransform& ct) {
    const engine::Paint plain = engine::Color::fromRgb24(color);
    return ct.isIdentity() ? plain : engine::transformed(plain, ct);
}

} // namespace

void strokeRuns(const StrokeList& strokes, std::size_t fromPoint, engine::Renderer& renderer,
                const engine::ColorTransform& ct) {
    const auto& runs = strokes.runs();
    const auto& points = strokes.points();
    if (fromPoint >= points.size())
        return;
    // The run holding fromPoint: the last one starting at or before it.
    const auto it =
        std::upper_bound(runs.begin(), runs.end(), fromPoint,
                         [](std::size_t p, const StrokeList::Run& r) { return p < r.first; });
    std::size_t i = static_cast<std::size_t>(it - runs.begin()) - 1;

    // Consecutive runs of one line style are stroked as one path of several
    // subpaths, as the vector surface would: where they cross, the pen covers
    // each pixel once. A run too long for that is cut into pieces at segment
    // boundaries, where the round caps of two pieces cover exactly what the
    // round join would (only their anti-aliased fringes overlap).
    engine::Path path;
    std::size_t pathSegments = 0;
    std::uint32_t pathStyle = 0;
    const auto flush = [&] {
        if (path.empty())
            return;
        const PenStyle& style = strokes.styles()[pathStyle];
        renderer.strokePath(path, penPaint(style.color, ct),
                            {style.width, engine::LineCap::Round, engine::LineJoin::Round, 4});
        path = engine::Path();
        pathSegments = 0;
    };
    const auto addPolyline = [&](std::size_t first, std::size_t last) {
        path.moveTo(points[first].toPoint());
        for (std::size_t p = first + 1; p <= last; ++p)
            path.lineTo(points[p].toPoint());
        pathSegments += last - first;
    };
    for (; i < runs.size(); ++i) {
        if (!(strokes.styles()[runs[i].style].width > 0))
            continue;
        // Mid-run, the new part starts at the last point already drawn.
        std::size_t begin = std::max<std::size_t>(runs[i].first, fromPoint > 0 ? fromPoint - 1 : 0);
        const std::size_t end = strokes.runEnd(i);
        if (end < begin + 2)
            continue;
        std::size_t segments = end - begin - 1;
        if (runs[i].style != pathStyle || pathSegments + segments > kWholePathSegments)
            flush();
        pathStyle = runs[i].style;
        if (segments > kWholePathSegments) {
            for (; segments > kPieceSegments; segments -= kPieceSegments) {
                addPolyline(begin, begin + kPieceSegments);
                flush();
                begin += kPieceSegments;
            }
        }
        addPolyline(begin, end - 1);
    }
    flush();
}

bool StrokeCache::fits(const StrokeList& strokes, const engine::Affine& toDevice,
                       const engine::ColorTransform& ct) {
    if (!covers(area_, strokes.bounds())) {
        // Past the expected area the bitmap grows with room to spare, so
        // strokes wandering outside it make few replays.
        const engine::Rect known = area_.united(expected_);
        const engine::Rect needed = known.united(strokes.bounds());
        area_ = covers(known, strokes.bounds())
                    ? needed
                    : needed.inflated(std::max({16.0, needed.w / 4, needed.h / 4}));
        return false;
    }
    return tried_ && toDevice == toDevice_ && ct == ct_;
}

void StrokeCache::rebuild(const engine::Affine& toDevice, const engine::ColorTransform& ct) {
    bitmap_.reset();
    donePoints_ = 0;
    // Kept even when no bitmap can be made, so later renders with the same
    // arguments neither retry nor change anything.
    toDevice_ = toDevice;
    ct_ = ct;
    tried_ = true;
    const engine::Rect device = toDevice.mapRect(area_);
    if (!std::isfinite(device.x) || !std::isfinite(device.y) || !std::isfinite(device.w) ||
        !std::isfinite(device.h) || device.w * device.h > kMaxPixels)
        return;
    const double left = std::floor(device.x), top = std::floor(device.y);
    const int w = static_cast<int>(std::ceil(device.right()) - left);
    const int h = static_cast<int>(std::ceil(device.bottom()) - top);
    engine::ImageBuffer image(w, h);
    if (image.width() == 0 || image.height() == 0)
        return;
    bitmap_.emplace(std::move(image));
    originX_ = static_cast<int>(left);
    originY_ = static_cast<int>(top);
    ++rebuilds_;
}

void StrokeCache::render(const StrokeList& strokes, engine::Renderer& renderer,
                         const engine::Affine& toDevice, const engine::ColorTransform& ct) {
    if (strokes.segmentCount() == 0)
        return;
    if (!fits(strokes, toDevice, ct))
        rebuild(toDevice, ct);
    if (!bitmap_) {
        renderer.setTransform(toDevice);
        strokeRuns(strokes, 0, renderer, ct);
        return;
    }
    if (donePoints_ < strokes.points().size()) {
        const std::unique_ptr<engine::Renderer> painter = engine::makeRenderer(*bitmap_);
        // The bitmap's pixel grid is the device's, shifted to its origin, so
        // cached strokes land on exactly the pixels direct drawing would.
        painter->setTransform(engine::Affine::translation(-originX_, -originY_) * toDevice);
        strokeRuns(strokes, donePoints_, *painter, ct);
        donePoints_ = strokes.points().size();
    }
    if (!renderer.drawImage(*bitmap_, originX_, originY_)) {
        renderer.setTransform(toDevice);
        strokeRuns(strokes, 0, renderer, ct);
    }
}

std::size_t StrokeCache::bitmapBytes() const {
    return bitmap_ ? static_cast<std::size_t>(bitmap_->stride()) * bitmap_->height() : 0;
}

} // namespace drawing
