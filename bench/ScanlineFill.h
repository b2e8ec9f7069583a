#pragma once
// A plain span-based scanline flood fill of a bitmap, as paint programs have
// it: the peer a colouring tap is measured against.

#include "engine/gfx/ImageBuffer.h"

#include <cstddef>
#include <cstdint>

namespace benchfill {

// Sets every pixel 4-connected to (x, y) through pixels of exactly its
// value (tolerance 0) to `pixel`, a stored (premultiplied ARGB32) word.
// Returns how many pixels it set; 0 when (x, y) is outside the bitmap or
// already holds `pixel`.
std::size_t scanlineFill(engine::ImageBuffer& image, int x, int y, std::uint32_t pixel);

} // namespace benchfill
