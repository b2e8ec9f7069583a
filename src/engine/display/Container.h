#pragma once
// A display object that owns an ordered list of children, drawn bottom to top.

#include "engine/display/DisplayObject.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Container : public DisplayObject {
  public:
    explicit Container(ObjectKind kind = ObjectKind::Clip) : DisplayObject(kind) {}
    ~Container() override;

    std::size_t numChildren() const { return children_.size(); }
    DisplayObject& childAt(std::size_t i) const { return *children_[i]; }

    // Adds on top (last drawn) and returns a plain reference to the child.
    DisplayObject& addChild(std::unique_ptr<DisplayObject> child);
    DisplayObject& addChildAt(std::unique_ptr<DisplayObject> child, std::size_t index);
    // Removes and returns the child; null when it is not a child of this.
    std::unique_ptr<DisplayObject> removeChild(const DisplayObject& child);
    // Removes children [first, first + count).
    void removeChildren(std::size_t first, std::size_t count);

    // Whether hit testing may return a descendant as the target. Buttons set
    // it to false so a tap anywhere on their artwork targets the button.
    bool pointerChildren() const { return pointerChildren_; }
    void setPointerChildren(bool p) { pointerChildren_ = p; }

    // A button held down under the finger is drawn a little smaller about
    // its centre, so a child sees at once that the tap was felt. Hit testing
    // and bounds are not affected.
    bool pressedLook() const { return pressedLook_; }
    void setPressedLook(bool pressed);
    static constexpr double kPressedScale = 0.92;
    // Where the children are drawn, given where this is drawn: the pressed
    // look's shrink about the centre, or the same transform.
    Affine childrenToDevice(const Affine& toDevice) const;

    // The first descendant (depth first, in drawing order) with this name.
    DisplayObject* findDescendant(std::string_view name) const;

    // Set on a tree's root: receives the damage of every object in the tree.
    void setDamageListener(DamageListener* l) { damageListener_ = l; }
    DamageListener* damageListener() const { return damageListener_; }

    Rect localBounds() const override;
    void renderContent(Renderer& renderer, const Affine& toDevice,
                       const ColorTransform& ct) const override;
    bool hitsOwnGeometry(Point) const override { return false; }

  private:
    std::vector<std::unique_ptr<DisplayObject>> children_;
    bool pointerChildren_ = true;
    bool pressedLook_ = false;
    DamageListener* damageListener_ = nullptr;
};

} // namespace engine
