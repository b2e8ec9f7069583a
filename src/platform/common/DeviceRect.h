#pragma once
// A rectangle of whole device pixels: what gets cleared, redrawn and uploaded
// to the screen. The engine's rectangle over int.

#include "engine/geom/Geometry.h"

namespace platform {

using DeviceRect = engine::DeviceRect;

} // namespace platform
