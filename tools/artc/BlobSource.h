#pragma once
// The C++ source that embeds compiled artwork in an executable: a static
// byte array and engine::embeddedArtworkBytes() over it.

#include <cstdint>
#include <span>
#include <string>

namespace artc {

std::string blobSource(std::span<const std::uint8_t> bytes);

} // namespace artc
