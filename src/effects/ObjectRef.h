#pragma once
// A plain pointer to a display object that knows when the object is gone.
// Handlers of a screen's artwork may outlive a layer the screen added on top
// (the layer is taken off before the move that discards the artwork), so
// they hold the layer through this.

#include "engine/display/DisplayObject.h"

#include <memory>

namespace effects {

template <class T> class ObjectRef {
  public:
    ObjectRef() = default;
    explicit ObjectRef(T* obj)
        : object_(obj), alive_(obj ? obj->lifetime() : std::weak_ptr<const void>()) {}

    // Null once the object has been destroyed.
    T* get() const { return alive_.expired() ? nullptr : object_; }

  private:
    T* object_ = nullptr;
    std::weak_ptr<const void> alive_;
};

} // namespace effects
