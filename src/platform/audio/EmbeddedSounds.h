#pragma once
// The sounds embed_sounds compiled into this executable from assets/sounds
// (link sounds_embedded): each file's name without ".wav", its rate and its
// samples, sorted by name.

#include <cstdint>
#include <span>
#include <string_view>

namespace platform::audio {

struct EmbeddedSound {
    std::string_view name;
    int sampleRate = 0;
    std::span<const std::int16_t> samples;
};

std::span<const EmbeddedSound> embeddedSounds();

} // namespace platform::audio
