#pragma once
// Reads the one kind of WAV file the app's sounds come in: uncompressed
// 16-bit PCM, one channel. Anything else fails with a message saying what
// the file holds instead, for the caller to prefix with the file's name.

#include "engine/base/Result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::audio {

struct PcmSound {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
};

engine::Result<PcmSound> readWav(std::span<const std::uint8_t> bytes);

} // namespace platform::audio
