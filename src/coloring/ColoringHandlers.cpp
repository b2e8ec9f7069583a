#include "coloring/ColoringHandlers.h"

#include "coloring/ColorText.h"
#include "coloring/GetColor.h"

namespace coloring {

namespace {

// Areas and swatches are clips placed in the artwork. A button, a bare
// shape or the root (which has no parent) is another kind of object.
engine::DisplayObject* sampledTarget(const engine::PointerEvent& event) {
    engine::DisplayObject* target = event.target;
    if (!target || target->kind() != engine::ObjectKind::Clip || !target->parent())
        return nullptr;
    return target;
}

} // namespace

void setCurrentColor(PictureState& picture, const engine::PointerEvent& event) {
    const engine::DisplayObject* target = sampledTarget(event);
    if (!target)
        return;
    if (std::optional<std::string> color = GetColor(*target, event.stagePoint))
        picture.currentColor = std::move(*color);
}

void areaOnClick(const PictureState& picture, const engine::PointerEvent& event) {
    engine::DisplayObject* target = sampledTarget(event);
    if (!target)
        return;
    const std::optional<std::string> sample = GetColor(*target, event.stagePoint);
    if (!sample || *sample == "0")
        return;
    // Replaces any earlier fill, tint or opacity of the object's own: the
    // fill keeps the alpha of each pixel drawn, never the object's.
    target->setColorTransform(engine::ColorTransform::fill(colorFromCurrent(picture.currentColor)));
}

} // namespace coloring
