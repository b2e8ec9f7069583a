#include "platform/common/PrimaryPointer.h"

namespace platform {

bool PrimaryPointer::press(PointerSource source) {
    if (owner_)
        return false;
    owner_ = source;
    return true;
}

bool PrimaryPointer::move(PointerSource source) const {
    if (owner_)
        return *owner_ == source;
    return source.kind == PointerSource::Kind::Mouse;
}

bool PrimaryPointer::release(PointerSource source) {
    if (!owner_ || *owner_ != source)
        return false;
    owner_.reset();
    return true;
}

bool PrimaryPointer::cancel() {
    const bool wasDown = owner_.has_value();
    owner_.reset();
    return wasDown;
}

} // namespace platform
