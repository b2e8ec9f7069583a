#pragma once
// What must hold after every soak event. Each check returns the invariant
// broken, in words, or nothing when it holds.

#include "platform/common/DeviceRect.h"
#include "soak/ScreenNames.h"

#include <optional>
#include <string>

namespace platform {
class Host;
}

namespace soak {

// The frame is one of the root clip's; a stopped frame is a screen with every
// name its hook addresses present; a board that is shown holds its canvas and
// stroke layer, one that is not holds neither.
std::optional<std::string> checkScreen(const platform::Host& host, const ScreenNames& screens);

// The rectangle paint() returned lies inside the bitmap, and the bitmap is
// the viewport's size.
std::optional<std::string> checkPainted(const platform::Host& host,
                                        const platform::DeviceRect& painted);

} // namespace soak
