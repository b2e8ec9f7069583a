#include "engine/timeline/TimelineClip.h"

#include "engine/artwork/ArtworkBuilder.h"

namespace engine {

TimelineClip::TimelineClip(const Artwork& art, const ClipDef& clip)
    : art_(art), clip_(clip), timeline_(clip, [this](int frame) { enterFrame(frame); }) {}

TimelineClip::~TimelineClip() = default;

DisplayObject* TimelineClip::named(std::string_view name) const {
    const auto it = names_.find(name);
    return it == names_.end() ? nullptr : it->second;
}

DisplayObject& TimelineClip::addOnTop(std::unique_ptr<DisplayObject> obj) {
    return addChild(std::move(obj));
}

std::unique_ptr<DisplayObject> TimelineClip::removeAdded(const DisplayObject& obj) {
    return removeChild(obj);
}

void TimelineClip::collectRetired() {
    retired_.clear();
}

void TimelineClip::enterFrame(int frame) {
    names_.clear();
    // From the top down, so each removal takes the last frame object.
    for (std::size_t i = frameObjectCount_; i-- > 0;)
        retired_.push_back(removeChild(childAt(i)));

    std::vector<std::unique_ptr<DisplayObject>> objects = buildFrame(art_, clip_, frame);
    names_ = indexNames(objects);
    frameObjectCount_ = objects.size();
    for (std::size_t i = 0; i < objects.size(); ++i)
        addChildAt(std::move(objects[i]), i);

    // The whole stage, since the old frame's objects are gone from the tree
    // and can no longer report their own bounds.
    const Container* top = this;
    while (top->parent())
        top = top->parent();
    if (DamageListener* listener = top->damageListener())
        listener->damaged(Rect{0, 0, art_.stageWidth, art_.stageHeight});
}

} // namespace engine
