#pragma once
// Keeps a child from leaving the app with one tap on the banner: the link
// opens only after the banner has been pressed and held for three seconds.
// Times are seconds on a monotonic clock.

namespace adsdk {

class ParentalGate {
  public:
    static constexpr double kHoldSeconds = 3.0;

    // A press on the banner starts the hold.
    void press(double now);
    // Release or leaving the banner before the hold completes.
    void cancel() { holding_ = false; }
    bool holding() const { return holding_; }
    // 0 to 1 while holding; 0 otherwise.
    double progress(double now) const;
    // True once, at the first call after the hold has lasted kHoldSeconds;
    // the gate then rests until the next press.
    bool completes(double now);

  private:
    bool holding_ = false;
    double pressedAt_ = 0;
};

} // namespace adsdk
