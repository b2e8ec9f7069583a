// The compiled artwork decoder on any bytes: a damaged blob is an error,
// never a crash; and what it accepts encodes back to a blob that decodes to
// the same encoding.

#include "FuzzCheck.h"
#include "FuzzResult.h"
#include "engine/artwork/ArtworkCodec.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// The one call into the decoder: the encoding of what it decoded, if it did.
std::optional<std::vector<std::uint8_t>> decodeAndEncode(std::span<const std::uint8_t> bytes) {
    const auto decoded = engine::decodeArtwork(bytes);
    if (const auto* art = fuzz::valueOf(decoded))
        return engine::encodeArtwork(*art);
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto once = decodeAndEncode({data, size});
    if (!once)
        return 0;
    const auto twice = decodeAndEncode(*once);
    fuzz::check(twice.has_value(), "an encoded artwork decodes");
    fuzz::check(*twice == *once, "decoding and encoding again changes nothing");
    return 0;
}
