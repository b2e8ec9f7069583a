#include "engine/gfx/canvas/CanvasRenderer.h"

#include "engine/gfx/PreparedForm.h"
#include "engine/gfx/canvas/CanvasCalls.h"
#include "engine/gfx/canvas/CanvasMirrors.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace engine::canvas {

namespace {

double packed(Color c) {
    return double((std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) |
                  (std::uint32_t{c.b} << 8) | std::uint32_t{c.a});
}

// Whole canvas pixels covering r.
Rect pixelBox(const Rect& r) {
    const double l = std::floor(r.x), t = std::floor(r.y);
    return {l, t, std::ceil(r.right()) - l, std::ceil(r.bottom()) - t};
}

} // namespace

CanvasRenderer::CanvasRenderer(int handle, Point origin, int width, int height)
    : handle_(handle), origin_(origin), bounds_{0, 0, double(width), double(height)} {}

CanvasRenderer::~CanvasRenderer() {
    while (!clips_.empty())
        popClip();
}

Rect CanvasRenderer::clipNow() const {
    return clips_.empty() ? bounds_ : clips_.back();
}

void CanvasRenderer::markDrawn(Rect canvasRect) {
    drawn_ = drawn_.united(pixelBox(canvasRect).intersected(clipNow()));
}

bool CanvasRenderer::encodePaint(const Paint& paint, Affine& canvasFromPath, double& widthScale) {
    paint_.clear();
    widthScale = 1;
    return std::visit(
        [&](const auto& p) -> bool {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, std::monostate>) {
                return false;
            } else if constexpr (std::is_same_v<P, Color>) {
                paint_ = {1, packed(p)};
                return p.a != 0;
            } else {
                // A canvas gradient lies in the space drawn in, so the path is
                // drawn in gradient space: the canvas takes the gradient's
                // transform and the path its inverse.
                if (!p.transform.invertible() || p.stops.empty())
                    return false;
                const Affine inv = p.transform.inverted();
                canvasFromPath = canvasFromPath * p.transform;
                widthScale = 1 / std::sqrt(std::abs(p.transform.determinant()));
                constexpr bool kLinear = std::is_same_v<P, LinearGradient>;
                paint_ = {kLinear ? 2.0 : 3.0, inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty};
                if constexpr (kLinear)
                    paint_.insert(paint_.end(), {p.start.x, p.start.y, p.end.x, p.end.y});
                else
                    paint_.insert(paint_.end(),
                                  {p.center.x, p.center.y, p.focal.x, p.focal.y, p.radius});
                paint_.push_back(double(p.stops.size()));
                for (const GradientStop& s : p.stops)
                    paint_.insert(paint_.end(), {s.offset, packed(s.color)});
                return true;
            }
        },
        paint);
}

void CanvasRenderer::fillPath(const Path& path, const Paint& paint, FillRule rule) {
    if (path.empty())
        return;
    Affine m = Affine::translation(-origin_.x, -origin_.y) * toDevice_;
    const Affine pathToCanvas = m;
    double widthScale = 1;
    if (!encodePaint(paint, m, widthScale))
        return;
    cb_fill(handle_, double(path.version()),
            reinterpret_cast<const std::uint8_t*>(path.verbs().data()), int(path.verbs().size()),
            &path.points().front().x, m.a, m.b, m.c, m.d, m.tx, m.ty, paint_.data(),
            rule == FillRule::EvenOdd ? 1 : 0);
    markDrawn(pathToCanvas.mapRect(path.bounds()));
}

void CanvasRenderer::strokePath(const Path& path, const Paint& paint, const StrokeStyle& style) {
    if (path.empty() || !(style.width > 0))
        return;
    Affine m = Affine::translation(-origin_.x, -origin_.y) * toDevice_;
    const Affine pathToCanvas = m;
    double widthScale = 1;
    if (!encodePaint(paint, m, widthScale))
        return;
    cb_stroke(handle_, double(path.version()),
              reinterpret_cast<const std::uint8_t*>(path.verbs().data()), int(path.verbs().size()),
              &path.points().front().x, m.a, m.b, m.c, m.d, m.tx, m.ty, paint_.data(),
              style.width * widthScale, int(style.cap), int(style.join), style.miterLimit);
    const double reach =
        style.width / 2 * (style.join == LineJoin::Miter ? std::max(style.miterLimit, 1.5) : 1.5);
    const Rect b = path.bounds();
    markDrawn(pathToCanvas.mapRect({b.x - reach, b.y - reach, b.w + 2 * reach, b.h + 2 * reach}));
}

void CanvasRenderer::pushClip(const Rect& device) {
    const Rect r = pixelBox({device.x - origin_.x, device.y - origin_.y, device.w, device.h})
                       .intersected(clipNow());
    clips_.push_back(r);
    cb_push_clip(handle_, r.x, r.y, std::max(r.w, 0.0), std::max(r.h, 0.0));
}

void CanvasRenderer::popClip() {
    if (clips_.empty())
        return;
    clips_.pop_back();
    cb_pop_clip(handle_);
}

void CanvasRenderer::clear(const Rect& device, Color color) {
    const Rect r{device.x - origin_.x, device.y - origin_.y, device.w, device.h};
    if (r.empty())
        return;
    cb_clear(handle_, r.x, r.y, r.w, r.h, std::uint32_t(packed(color)));
    markDrawn(r);
}

bool CanvasRenderer::drawImage(const ImageBuffer& image, int x, int y) {
    if (image.width() == 0 || image.height() == 0)
        return true;
    const int source = Mirrors::instance().canvasOf(image);
    if (source < 0)
        return false;
    const int cx = x - int(origin_.x), cy = y - int(origin_.y);
    cb_draw_canvas(handle_, source, cx, cy);
    markDrawn({double(cx), double(cy), double(image.width()), double(image.height())});
    return true;
}

bool CanvasRenderer::drawImageWithin(const ImageBuffer& image, int x, int y, const Region& rects,
                                     bool replace) {
    if (image.width() == 0 || image.height() == 0)
        return true;
    // As copyImage, a replacing bitmap is composited: the one drawn so (the
    // stage's) is opaque.
    (void)replace;
    const int source = Mirrors::instance().canvasOf(image);
    if (source < 0)
        return false;
    // In canvas pixels: the image's place, and what the clip lets through
    // (whole pixels, as pushClip keeps them).
    const int cx = x - int(origin_.x), cy = y - int(origin_.y);
    const Rect clip = clipNow();
    const Rect placed{double(cx), double(cy), double(image.width()), double(image.height())};
    parts_.clear();
    for (const DeviceRect& r : rects) {
        const Rect part = Rect{r.x - origin_.x, r.y - origin_.y, double(r.w), double(r.h)}
                              .intersected(clip)
                              .intersected(placed);
        if (part.empty())
            continue;
        parts_.insert(parts_.end(), {int(part.x), int(part.y), int(part.w), int(part.h)});
        markDrawn(part);
    }
    // A few parts are drawn one by one; more (a damaged area's bands) in one
    // draw through a clip of them all, which the browser rasters faster than
    // many small draws.
    constexpr std::size_t kPartsDrawnAlone = 2;
    const std::size_t count = parts_.size() / 4;
    if (count > kPartsDrawnAlone) {
        cb_draw_canvas_within(handle_, source, cx, cy, parts_.data(), int(count));
        return true;
    }
    for (std::size_t i = 0; i < parts_.size(); i += 4) {
        const int px = parts_[i], py = parts_[i + 1];
        cb_draw_canvas_part(handle_, source, px - cx, py - cy, parts_[i + 2], parts_[i + 3], px,
                            py);
    }
    return true;
}

bool CanvasRenderer::drawForm(const PreparedForm& form, const Affine& toDevice) {
    const bool finite = std::isfinite(toDevice.a) && std::isfinite(toDevice.b) &&
                        std::isfinite(toDevice.c) && std::isfinite(toDevice.d) &&
                        std::isfinite(toDevice.tx) && std::isfinite(toDevice.ty);
    if (form.bounds().empty() || !finite || !toDevice.invertible())
        return true;
    const PreparedForm::Level level = form.level(std::sqrt(std::abs(toDevice.determinant())));
    if (!level.image || level.image->width() == 0)
        return false;
    const int source = Mirrors::instance().canvasOf(*level.image);
    if (source < 0)
        return false;
    // The level's pixels back to the form's units, then onto the canvas.
    const Affine m = Affine::translation(-origin_.x, -origin_.y) * toDevice *
                     Affine::translation(level.origin.x, level.origin.y) *
                     Affine::scaling(1 / level.scale, 1 / level.scale);
    cb_draw_form(handle_, source, m.a, m.b, m.c, m.d, m.tx, m.ty);
    markDrawn(m.mapRect({0, 0, double(level.image->width()), double(level.image->height())}));
    return true;
}

} // namespace engine::canvas
