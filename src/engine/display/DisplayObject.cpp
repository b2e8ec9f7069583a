#include "engine/display/DisplayObject.h"

#include "engine/display/Container.h"
#include "engine/display/Shape.h"

#include <typeinfo>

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
    invalidatePainted();
}

void DisplayObject::setColorTransform(const ColorTransform& ct) {
    if (ct == colorTransform_)
        return;
    colorTransform_ = ct;
    invalidatePainted();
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

namespace {

// The artwork outlines of what obj paints, placed by toStage; false when
// some of it is drawn otherwise (run-time drawing, a class of its own, a
// pressed look's shrink) or there are too many to be worth it.
bool collectOutlines(const DisplayObject& obj, const Affine& toStage,
                     std::vector<DamagedOutline>& out) {
    if (!obj.visible())
        return true;
    if (typeid(obj) == typeid(Shape)) {
        const auto& shape = static_cast<const Shape&>(obj);
        if (!shape.drawnItems().empty())
            return false;
        if (shape.sharedArt() && !shape.sharedArt()->empty())
            out.push_back({shape.sharedArt(), toStage});
        return out.size() <= Damage::kMaxOutlines;
    }
    const auto* c = dynamic_cast<const Container*>(&obj);
    if (!c || c->pressedLook())
        return false;
    for (std::size_t i = 0; i < c->numChildren(); ++i) {
        const DisplayObject& child = c->childAt(i);
        if (!collectOutlines(child, toStage * child.transform(), out))
            return false;
    }
    return true;
}

bool underPressedLook(const DisplayObject& obj) {
    for (const Container* p = obj.parent(); p; p = p->parent())
        if (p->pressedLook())
            return true;
    return false;
}

} // namespace

void DisplayObject::invalidatePainted() const {
    DamageListener* listener = damageListenerOf(*this);
    if (!listener)
        return;
    std::vector<DamagedOutline> outlines;
    const Affine toStage = localToStage();
    if (underPressedLook(*this) || !collectOutlines(*this, toStage, outlines)) {
        invalidateLocal(localBounds());
        return;
    }
    const Rect stage = toStage.mapRect(localBounds());
    if (stage.empty() || outlines.empty())
        return;
    if (outlines.size() == 1) {
        listener->damagedOutline(std::move(outlines.front()), stage);
        return;
    }
    for (DamagedOutline& o : outlines) {
        Rect bounds;
        for (const ShapeItem& item : *o.items)
            bounds = bounds.united(item.paintedBounds());
        const Rect b = o.toStage.mapRect(bounds);
        if (!b.empty())
            listener->damagedOutline(std::move(o), b);
    }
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
