#include "engine/display/Container.h"

#include "engine/display/Render.h"

#include <algorithm>
#include <cassert>

namespace engine {

Container::~Container() = default;

DisplayObject& Container::addChild(std::unique_ptr<DisplayObject> child) {
    return addChildAt(std::move(child), children_.size());
}

DisplayObject& Container::addChildAt(std::unique_ptr<DisplayObject> child, std::size_t index) {
    assert(child && "addChildAt needs an object");
    assert(!child->parent_ && "an owned child cannot have another parent");
    DisplayObject& added = *child;
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    added.parent_ = this;
    added.invalidate();
    return added;
}

std::unique_ptr<DisplayObject> Container::removeChild(const DisplayObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end())
        return nullptr;
    // Reported while still in the tree, so the area is found in stage space.
    child.invalidate();
    std::unique_ptr<DisplayObject> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

void Container::removeChildren(std::size_t first, std::size_t count) {
    first = std::min(first, children_.size());
    count = std::min(count, children_.size() - first);
    const auto begin = children_.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = begin + static_cast<std::ptrdiff_t>(count);
    for (auto it = begin; it != end; ++it)
        (*it)->invalidate();
    // Moved out before destruction so that nothing dying can see a
    // half-erased list.
    std::vector<std::unique_ptr<DisplayObject>> removed(std::make_move_iterator(begin),
                                                        std::make_move_iterator(end));
    children_.erase(begin, end);
    for (auto& c : removed)
        c->parent_ = nullptr;
}

DisplayObject* Container::findDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name() == name)
            return c.get();
        if (const auto* sub = dynamic_cast<const Container*>(c.get()))
            if (DisplayObject* found = sub->findDescendant(name))
                return found;
    }
    return nullptr;
}

Rect Container::localBounds() const {
    Rect r;
    for (const auto& c : children_)
        if (c->visible())
            r = r.united(c->boundsInParent());
    return r;
}

void Container::setPressedLook(bool pressed) {
    if (pressed == pressedLook_)
        return;
    pressedLook_ = pressed;
    invalidate();
}

Affine Container::childrenToDevice(const Affine& toDevice) const {
    if (!pressedLook_)
        return toDevice;
    const Rect b = localBounds();
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    return toDevice * Affine::translation(cx, cy) * Affine::scaling(kPressedScale, kPressedScale) *
           Affine::translation(-cx, -cy);
}

void Container::renderContent(Renderer& renderer, const Affine& toDevice,
                              const ColorTransform& ct) const {
    const Affine m = childrenToDevice(toDevice);
    for (const auto& c : children_)
        renderObject(*c, renderer, m, ct);
}

} // namespace engine
