#include "engine/display/HitTest.h"

namespace engine {

namespace {

// The top-most receiving, visible non-container under `parentPoint` (in the
// coordinates of obj's parent), searching children from the top down.
const DisplayObject* topmostHit(const DisplayObject& obj, Point parentPoint) {
    if (!obj.visible() || !obj.transform().invertible())
        return nullptr;
    const Point local = obj.transform().inverted().apply(parentPoint);
    if (const auto* c = dynamic_cast<const Container*>(&obj)) {
        for (std::size_t i = c->numChildren(); i-- > 0;)
            if (const DisplayObject* hit = topmostHit(c->childAt(i), local))
                return hit;
        return nullptr;
    }
    return obj.receivesPointer() && obj.hitsOwnGeometry(local) ? &obj : nullptr;
}

} // namespace

DisplayObject* hitTest(const Container& root, Point stagePoint) {
    const DisplayObject* hit = topmostHit(root, stagePoint);
    if (!hit)
        return nullptr;
    // Walk from the shape up to the root: note the innermost receiving
    // container, and the outermost one that keeps its children from being
    // targets, with the innermost receiver above that one.
    const Container* innermost = nullptr;
    const Container* sealed = nullptr;
    const Container* aboveSealed = nullptr;
    for (const Container* c = hit->parent(); c; c = c->parent()) {
        if (!c->pointerChildren()) {
            sealed = c;
            aboveSealed = nullptr;
        } else if (sealed && !aboveSealed && c->receivesPointer()) {
            aboveSealed = c;
        }
        if (!innermost && c->receivesPointer())
            innermost = c;
        if (c == &root)
            break;
    }
    const Container* target = innermost;
    if (sealed)
        target = sealed->receivesPointer() ? sealed : aboveSealed;
    return const_cast<Container*>(target);
}

} // namespace engine
