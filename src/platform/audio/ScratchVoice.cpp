#include "platform/audio/ScratchVoice.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

namespace {

constexpr double kSpeedSeconds = 0.05;   // the speed's smoothing
constexpr double kAttackSeconds = 0.015; // the gain rising to a faster pen
constexpr double kReleaseSeconds = 0.03; // the gain falling to a slower pen
constexpr double kStallSeconds = 0.06;   // no move this long: the pen stopped
constexpr double kStopSeconds = 0.05;    // a stopped pen's fade, from full to silent
constexpr double kDarkHz = 600;          // the filter's cutoff for a slow pen
constexpr double kBrightHz = 6000;       // and for a fast one
constexpr float kSilentGain = 1e-3f;     // -60 dB: below this a fading scratch stops
constexpr float kSampleScale = 1.0f / 32768.0f;
constexpr double kTwoPi = 6.283185307179586;

// 0 below the quiet speed, rising to 1 at the full speed; the power makes
// the quieter speeds a little louder, where a child draws carefully.
double levelOf(double speed) {
    const double t = (speed - ScratchVoice::kQuietSpeed) /
                     (ScratchVoice::kFullSpeed - ScratchVoice::kQuietSpeed);
    return std::pow(std::clamp(t, 0.0, 1.0), 0.6);
}

} // namespace

ScratchVoice::ScratchVoice(std::span<const std::int16_t> loop, int sampleRate)
    : loop_(loop), sampleRate_(sampleRate), speedSeconds_(kSpeedSeconds),
      stallSeconds_(kStallSeconds) {}

void ScratchVoice::setBufferFrames(std::size_t frames) {
    // Moves reach the audio thread once a buffer, all at its start: the
    // smoothing spans at least a buffer, and a pen is taken as stopped only
    // once a whole buffer passed without a move.
    const double buffer = double(frames) / sampleRate_;
    speedSeconds_ = std::max(kSpeedSeconds, buffer);
    stallSeconds_ = std::max(kStallSeconds, 1.5 * buffer);
}

void ScratchVoice::moved(double distance) {
    stroke_ = true;
    arrived_ += distance;
}

void ScratchVoice::ended() {
    stroke_ = false;
    arrived_ = 0;
    speed_ = 0;
}

void ScratchVoice::render(std::span<float> out) {
    for (std::size_t at = 0; at < out.size(); at += kControlFrames)
        renderStep(out.subspan(at, std::min<std::size_t>(kControlFrames, out.size() - at)));
}

void ScratchVoice::renderStep(std::span<float> out) {
    if (loop_.empty())
        return;
    const double dt = double(out.size()) / sampleRate_;
    stalledFrames_ = arrived_ > 0 ? 0 : stalledFrames_ + out.size();
    const bool stopped = !stroke_ || double(stalledFrames_) > stallSeconds_ * sampleRate_;
    float target = 0;
    if (stopped) {
        // A straight fade to silence, soon over.
        speed_ = 0;
        target = std::max(0.0f, gain_ - float(dt / kStopSeconds));
    } else {
        speed_ += (1 - std::exp(-dt / speedSeconds_)) * (arrived_ / dt - speed_);
        const double level = levelOf(speed_);
        const double tau = level > gain_ ? kAttackSeconds : kReleaseSeconds;
        target = float(gain_ + (level - gain_) * (1 - std::exp(-dt / tau)));
        if (level == 0 && target < kSilentGain)
            target = 0;
    }
    arrived_ = 0;
    if (gain_ == 0 && target == 0)
        return;
    const double cutoff = kDarkHz * std::pow(kBrightHz / kDarkHz, levelOf(speed_));
    const auto coeff = float(1 - std::exp(-kTwoPi * cutoff / sampleRate_));
    const float step = (target - gain_) / float(out.size());
    for (float& sample : out) {
        gain_ += step;
        lowpass_ += coeff * (kSampleScale * float(loop_[position_]) - lowpass_);
        sample += gain_ * lowpass_;
        if (++position_ == loop_.size())
            position_ = 0;
    }
    gain_ = target;
}

} // namespace platform::audio
