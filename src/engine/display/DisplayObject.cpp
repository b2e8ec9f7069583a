#include "engine/display/DisplayObject.h"

#include "engine/display/Container.h"

namespace engine {

DisplayObject::~DisplayObject() = default;

void DisplayObject::setTransform(const Affine& t) {
    if (t == transform_)
        return;
    // Both where the object was and where it goes need redrawing.
    invalidate();
    transform_ = t;
    invalidate();
}

void DisplayObject::setOpacity(double alpha) {
    if (alpha == colorTransform_.alphaMultiplier)
        return;
    colorTransform_.alphaMultiplier = alpha;
    invalidate();
}

void DisplayObject::setColorTransform(const ColorTransform& ct) {
    if (ct == colorTransform_)
        return;
    colorTransform_ = ct;
    invalidate();
}

void DisplayObject::setVisible(bool v) {
    if (v == visible_)
        return;
    visible_ = v;
    invalidate();
}

Affine DisplayObject::localToStage() const {
    Affine m = transform_;
    for (const Container* p = parent_; p; p = p->parent_)
        m = p->transform_ * m;
    return m;
}

Point DisplayObject::stageToLocal(Point stage) const {
    return localToStage().inverted().apply(stage);
}

void DisplayObject::on(PointerEventType type, PointerHandler handler, std::string handlerName) {
    bindings_.push_back({type, std::move(handler), std::move(handlerName)});
}

bool DisplayObject::hasHandlers(PointerEventType type) const {
    for (const Binding& b : bindings_)
        if (b.type == type)
            return true;
    return false;
}

std::vector<std::string> DisplayObject::handlerNames(PointerEventType type) const {
    std::vector<std::string> names;
    for (const Binding& b : bindings_)
        if (b.type == type)
            names.push_back(b.name);
    return names;
}

void DisplayObject::runHandlers(PointerEvent event) {
    event.currentTarget = this;
    // A handler may destroy this object (a tap that changes the screen) or
    // bind more handlers: hold a token to notice the first, index rather than
    // iterate for the second, and run a copy so the handler outlives itself.
    // Handlers bound during the dispatch wait for the next event.
    const std::weak_ptr<const void> alive = lifetime_;
    const std::size_t count = bindings_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (alive.expired())
            return;
        if (bindings_[i].type != event.type)
            continue;
        const PointerHandler handler = bindings_[i].handler;
        if (handler)
            handler(event);
    }
}

namespace {

// The listener of the tree the object is in, held by its top-most container.
DamageListener* damageListenerOf(const DisplayObject& obj) {
    const DisplayObject* top = &obj;
    while (top->parent())
        top = top->parent();
    const auto* root = dynamic_cast<const Container*>(top);
    return root ? root->damageListener() : nullptr;
}

} // namespace

void DisplayObject::invalidate() const {
    // Bounds can cost a walk of the subtree: skip it when nobody listens.
    if (damageListenerOf(*this))
        invalidateLocal(localBounds());
}

void DisplayObject::invalidateLocal(const Rect& local) const {
    DamageListener* listener = damageListenerOf(*this);
    if (!listener)
        return;
    const Rect stage = localToStage().mapRect(local);
    if (!stage.empty())
        listener->damaged(stage);
}

} // namespace engine
