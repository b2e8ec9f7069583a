#pragma once
// The crayon scratch while a stroke is drawn, on the audio thread: a loop
// whose loudness and brightness follow the pen's speed. The speed is the
// distance the pen moved per second of the audio clock, smoothed over about
// 50 ms, as moves arrive in bursts between audio buffers. A slow pen scratches
// quietly and darkly (a low-pass filter), a fast one loudly and brightly. A
// stroke that ends fades out in 50 ms; a pen that stops (no move for 60 ms)
// fades out as fast.

#include <cstdint>
#include <span>

namespace platform::audio {

class ScratchVoice {
  public:
    // Stage units per second at which the scratch starts to be heard, and
    // at which it is at its loudest and brightest.
    static constexpr double kQuietSpeed = 20;
    static constexpr double kFullSpeed = 900;

    ScratchVoice(std::span<const std::int16_t> loop, int sampleRate);

    // How many frames the platform mixes at a time (moves arrive between
    // them); a larger buffer smooths the speed over longer.
    void setBufferFrames(std::size_t frames);

    // The pen moved `distance` stage units since the last call.
    void moved(double distance);
    void ended();
    // Adds the next out.size() frames into out.
    void render(std::span<float> out);

    // Still heard, or moves wait to be heard.
    bool active() const { return gain_ > 0 || arrived_ > 0; }
    // The smoothed speed, in stage units per second.
    double speed() const { return speed_; }

  private:
    // Gains and the filter move in steps of this many frames, each step
    // ramping the gain linearly so it never jumps.
    static constexpr int kControlFrames = 64;

    void renderStep(std::span<float> out);

    std::span<const std::int16_t> loop_;
    double sampleRate_;
    std::size_t position_ = 0;
    bool stroke_ = false;
    double arrived_ = 0;            // stage units moved since the last step
    std::size_t stalledFrames_ = 0; // since the last move
    double speedSeconds_;           // the speed's smoothing
    double stallSeconds_;           // no move this long: the pen stopped
    double speed_ = 0;
    float gain_ = 0;
    float lowpass_ = 0; // the filter's state
};

} // namespace platform::audio
