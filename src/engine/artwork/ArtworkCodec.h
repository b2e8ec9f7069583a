#pragma once
// A compact binary form of Artwork, embedded in the executable by the build.
// Decoding checks every length and index, so a damaged blob gives an error,
// never a crash.

#include "engine/artwork/ArtworkData.h"
#include "engine/base/Result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

std::vector<std::uint8_t> encodeArtwork(const Artwork& art);

// The artwork, or an error saying where the data is damaged.
Result<Artwork> decodeArtwork(std::span<const std::uint8_t> bytes);

} // namespace engine
