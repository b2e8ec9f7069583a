#pragma once
// The one-shot sounds playing at once, on the audio thread. At most kVoices
// sound together; beyond that the oldest is faded out to make room. Every
// voice that is cut short fades out over a few milliseconds instead, so no
// sound ever stops with a click.

#include "shell/SoundCues.h"

#include <array>
#include <cstdint>
#include <span>

namespace platform::audio {

class VoicePool {
  public:
    static constexpr int kVoices = 8;
    // What a new play of a sound does to the plays of it still sounding.
    enum class Overlap {
        Restart, // they fade out: one at a time (the jingles)
        Layer,   // they go on, except a play started within the last 30 ms,
                 // which fades out (a burst of taps does not add up)
    };

    explicit VoicePool(int sampleRate);

    void start(shell::Sound sound, std::span<const std::int16_t> clip, Overlap overlap);
    // Adds the voices' next out.size() frames into out; the audio clock
    // advances by as many frames.
    void render(std::span<float> out);

    bool active() const;
    // Voices playing on, not fading out.
    int sounding() const;

  private:
    struct Voice {
        std::span<const std::int16_t> clip; // empty: the voice is free
        std::size_t position = 0;
        std::uint64_t startedAt = 0; // on the audio clock, in frames
        int fadeLeft = 0;            // frames of fade-out left; 0 while not fading
        shell::Sound sound = shell::Sound::Tap;
    };
    // Room for the voices cut short to fade out while as many new ones play.
    static constexpr int kSlots = kVoices + 4;

    void fadeOut(Voice& voice) const;
    Voice& freeSlot();

    std::array<Voice, kSlots> voices_{};
    std::uint64_t now_ = 0;
    int fadeFrames_;
    int retriggerFrames_;
};

} // namespace platform::audio
