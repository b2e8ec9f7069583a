#include "platform/headless/SoundRecorder.h"

namespace platform::headless {

SoundRecorder::SoundRecorder(std::function<int()> currentFrame)
    : currentFrame_(std::move(currentFrame)) {}

void SoundRecorder::play(shell::Sound sound) {
    sounds_.push_back({sound, tick_, currentFrame_ ? currentFrame_() : 0});
}

void SoundRecorder::strokeMoved(double distance) {
    strokeDistance_ += distance;
    scratching_ = true;
}

void SoundRecorder::strokeEnded() {
    if (scratching_)
        ++strokesEnded_;
    scratching_ = false;
}

void SoundRecorder::clear() {
    sounds_.clear();
    strokeDistance_ = 0;
    scratching_ = false;
    strokesEnded_ = 0;
}

} // namespace platform::headless
