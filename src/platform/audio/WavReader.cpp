#include "platform/audio/WavReader.h"

#include <string>
#include <string_view>

namespace platform::audio {

namespace {

// Little-endian reads from a span whose size the caller has checked.
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}
bool tagIs(std::span<const std::uint8_t> b, std::size_t at, std::string_view tag) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (b[at + i] != std::uint8_t(tag[i]))
            return false;
    }
    return true;
}

constexpr std::uint16_t kPcm = 1;

} // namespace

engine::Result<PcmSound> readWav(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE"))
        return engine::Error{"not a RIFF WAVE file"};
    bool haveFormat = false;
    PcmSound sound;
    // Chunks follow one another, each padded to an even length.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = u32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body)
            return engine::Error{"chunk at byte " + std::to_string(at) + " runs past the end"};
        if (tagIs(bytes, at, "fmt ")) {
            if (size < 16)
                return engine::Error{"format chunk too short"};
            const std::uint16_t format = u16(bytes, body);
            const std::uint16_t channels = u16(bytes, body + 2);
            const std::uint32_t rate = u32(bytes, body + 4);
            const std::uint16_t bits = u16(bytes, body + 14);
            if (format != kPcm || bits != 16)
                return engine::Error{"format " + std::to_string(format) + " with " +
                                     std::to_string(bits) + " bits: only 16-bit PCM is read"};
            if (channels != 1)
                return engine::Error{std::to_string(channels) +
                                     " channels: only mono sounds are read"};
            if (rate < 8000 || rate > 192000)
                return engine::Error{"sample rate " + std::to_string(rate) + " Hz out of range"};
            sound.sampleRate = int(rate);
            haveFormat = true;
        } else if (tagIs(bytes, at, "data")) {
            if (!haveFormat)
                return engine::Error{"data chunk before the format chunk"};
            if (size % 2 != 0)
                return engine::Error{"data chunk of an odd number of bytes"};
            sound.samples.resize(size / 2);
            for (std::size_t i = 0; i < sound.samples.size(); ++i)
                sound.samples[i] = std::int16_t(u16(bytes, body + 2 * i));
            if (sound.samples.empty())
                return engine::Error{"no samples"};
            return sound;
        }
        at = body + size + (size & 1);
    }
    return engine::Error{haveFormat ? "no data chunk" : "no format chunk"};
}

} // namespace platform::audio
