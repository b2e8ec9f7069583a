#include "engine/gfx/PreparedForm.h"

#include "engine/gfx/RenderBackend.h"
#include "engine/gfx/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Transparent pixels round the drawing, so resampling fades its edge out
// rather than cutting it.
constexpr int kPad = 2;

Rect paintedBounds(const std::vector<ShapeItem>& items) {
    Rect r;
    for (const ShapeItem& item : items)
        r = r.united(item.paintedBounds());
    return r;
}

} // namespace

PreparedForm::PreparedForm(std::vector<ShapeItem> items)
    : items_(std::make_shared<const std::vector<ShapeItem>>(std::move(items))),
      bounds_(paintedBounds(*items_)) {}

PreparedForm::Level PreparedForm::level(double pixelsPerUnit) const {
    const double across = std::max(bounds_.w, bounds_.h);
    if (!(across > 0) || !(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit))
        return {};
    const int step = int(std::ceil(2 * std::log2(pixelsPerUnit) - 1e-9));
    if (step > int(std::floor(2 * std::log2((kMaxSide - 2 * kPad - 1) / across))))
        return {};
    const double scale = std::exp2(step / 2.0);
    // The bitmap holds every pixel the items touch, and a margin.
    const Point origin{bounds_.x - kPad / scale, bounds_.y - kPad / scale};
    const std::lock_guard lock(mutex_);
    std::unique_ptr<ImageBuffer>& image = images_[step];
    if (!image) {
        image = std::make_unique<ImageBuffer>(int(std::ceil(bounds_.w * scale)) + 2 * kPad,
                                              int(std::ceil(bounds_.h * scale)) + 2 * kPad);
        const std::unique_ptr<Renderer> renderer = makeRenderer(*image);
        renderer->setTransform(Affine::scaling(scale, scale) *
                               Affine::translation(-origin.x, -origin.y));
        for (const ShapeItem& item : *items_) {
            if (!isNone(item.fill))
                renderer->fillPath(item.path, item.fill, item.fillRule);
            if (!isNone(item.stroke))
                renderer->strokePath(item.path, item.stroke, item.strokeStyle);
        }
    }
    return {image.get(), scale, origin};
}

} // namespace engine
