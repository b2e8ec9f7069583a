#pragma once
// The headless driver's sounds: nothing is heard, each cue is written down
// with the tick it came on, so a test can check that a fill pops and a
// black line does not. The pen's moves are summed rather than listed, as a
// long scribble makes thousands of them.

#include "shell/SoundCues.h"

#include <functional>
#include <vector>

namespace platform::headless {

// One sound the screens started.
struct SoundEvent {
    shell::Sound sound = shell::Sound::Tap;
    int tick = 0;  // ticks the driver had run, counting the one running
    int frame = 0; // the app's current frame then
    constexpr bool operator==(const SoundEvent&) const = default;
};

class SoundRecorder final : public shell::SoundCues {
  public:
    // `currentFrame` reads the app's frame when a sound starts.
    explicit SoundRecorder(std::function<int()> currentFrame);

    void play(shell::Sound sound) override;
    void strokeMoved(double distance) override;
    void strokeEnded() override;

    // The driver ran one more tick.
    void ticked() { ++tick_; }

    // Every sound started, oldest first.
    const std::vector<SoundEvent>& sounds() const { return sounds_; }
    // The distance of every scratching move, in stage units, over all strokes.
    double strokeDistance() const { return strokeDistance_; }
    // Whether moves came since the last strokeEnded(): the scratch sounds.
    bool scratching() const { return scratching_; }
    // How many times strokeEnded() silenced a scratch.
    int strokesEnded() const { return strokesEnded_; }
    // Forgets what was recorded (the tick count stays).
    void clear();

  private:
    std::function<int()> currentFrame_;
    std::vector<SoundEvent> sounds_;
    int tick_ = 0;
    double strokeDistance_ = 0;
    bool scratching_ = false;
    int strokesEnded_ = 0;
};

} // namespace platform::headless
