#pragma once
// Schedules the ticks of the frame rate against a monotonic clock. Ticks are
// due on a fixed grid from the moment playback started, so the rate does not
// drift with the time each tick or redraw takes. After a stall (the process
// was paused, a frame took long) at most a few missed ticks are caught up and
// the grid restarts from now, instead of racing through a burst of frames.

namespace platform {

class FrameClock {
  public:
    // framesPerSecond > 0; maxCatchUp >= 1 is how many ticks one call to
    // due() may return.
    explicit FrameClock(double framesPerSecond, int maxCatchUp = 3);

    // Starts the grid: the first tick is due one period after now.
    void start(double nowSeconds);
    void stop() { running_ = false; }
    bool running() const { return running_; }

    // How many ticks are due by now; those are taken off the schedule.
    int due(double nowSeconds);
    // Seconds from now to the next tick, never negative; 0 when stopped.
    double untilNext(double nowSeconds) const;

    double period() const { return period_; }

  private:
    double period_;
    int maxCatchUp_;
    double next_ = 0;
    bool running_ = false;
};

} // namespace platform
