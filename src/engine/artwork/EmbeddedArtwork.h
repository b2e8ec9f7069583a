#pragma once
// The artwork blob the asset compiler embedded in this executable.

#include <cstdint>
#include <span>

namespace engine {

std::span<const std::uint8_t> embeddedArtworkBytes();

} // namespace engine
