#include "platform/audio/VoicePool.h"

#include <algorithm>

namespace platform::audio {

namespace {

constexpr double kFadeSeconds = 0.005;
constexpr double kRetriggerSeconds = 0.03;
constexpr float kSampleScale = 1.0f / 32768.0f;

} // namespace

VoicePool::VoicePool(int sampleRate)
    : fadeFrames_(std::max(1, int(sampleRate * kFadeSeconds))),
      retriggerFrames_(int(sampleRate * kRetriggerSeconds)) {}

void VoicePool::fadeOut(Voice& voice) const {
    if (!voice.clip.empty() && voice.fadeLeft == 0)
        voice.fadeLeft = fadeFrames_;
}

VoicePool::Voice& VoicePool::freeSlot() {
    for (Voice& v : voices_) {
        if (v.clip.empty())
            return v;
    }
    // Every slot is taken: the voice nearest the end of its fade gives way.
    // Only fading voices can be left here, as at most kVoices play on.
    Voice* quietest = &voices_[0];
    for (Voice& v : voices_) {
        if (v.fadeLeft > 0 && (quietest->fadeLeft == 0 || v.fadeLeft < quietest->fadeLeft))
            quietest = &v;
    }
    return *quietest;
}

void VoicePool::start(shell::Sound sound, std::span<const std::int16_t> clip, Overlap overlap) {
    if (clip.empty())
        return;
    for (Voice& v : voices_) {
        if (v.clip.empty() || v.sound != sound)
            continue;
        if (overlap == Overlap::Restart || now_ - v.startedAt < std::uint64_t(retriggerFrames_))
            fadeOut(v);
    }
    if (sounding() >= kVoices) {
        Voice* oldest = nullptr;
        for (Voice& v : voices_) {
            if (!v.clip.empty() && v.fadeLeft == 0 && (!oldest || v.startedAt < oldest->startedAt))
                oldest = &v;
        }
        fadeOut(*oldest);
    }
    freeSlot() = Voice{clip, 0, now_, 0, sound};
}

void VoicePool::render(std::span<float> out) {
    for (Voice& v : voices_) {
        for (float& sample : out) {
            if (v.clip.empty())
                break;
            const bool fading = v.fadeLeft > 0;
            const float gain = fading ? float(v.fadeLeft--) / float(fadeFrames_) : 1.0f;
            sample += gain * kSampleScale * float(v.clip[v.position++]);
            if (v.position == v.clip.size() || (fading && v.fadeLeft == 0))
                v = Voice{};
        }
    }
    now_ += out.size();
}

bool VoicePool::active() const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [](const Voice& v) { return !v.clip.empty(); });
}

int VoicePool::sounding() const {
    return int(std::count_if(voices_.begin(), voices_.end(),
                             [](const Voice& v) { return !v.clip.empty() && v.fadeLeft == 0; }));
}

} // namespace platform::audio
