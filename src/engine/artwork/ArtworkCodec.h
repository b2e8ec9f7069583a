#pragma once
// A compact binary form of Artwork, embedded in the executable by the build.
// Decoding checks every length and index, so a damaged blob gives an error,
// never a crash.

#include "engine/artwork/ArtworkData.h"

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace engine {

std::vector<std::uint8_t> encodeArtwork(const Artwork& art);

struct DecodeError {
    std::string message;
};
std::variant<Artwork, DecodeError> decodeArtwork(std::span<const std::uint8_t> bytes);

} // namespace engine
