#pragma once
// The SDK's one worker thread: runs network jobs in order, and while the
// parental gate is held wakes the event thread at a steady rate so the
// progress ring moves. Jobs see a cancel flag that is set on shutdown.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace adsdk {

class AdWorker {
  public:
    using Job = std::function<void(const std::atomic<bool>& cancel)>;

    // `wake` is called from the worker thread; it must be thread-safe.
    AdWorker(std::function<void()> wake, std::chrono::milliseconds tickPeriod);
    // Cancels the running job, drops the waiting ones and joins the thread.
    ~AdWorker();
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    void post(Job job);
    // While on, wake is called every tick period.
    void setTicking(bool on);
    void wake() const;

  private:
    void run();

    std::function<void()> wake_;
    std::chrono::milliseconds tickPeriod_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    bool ticking_ = false;
    bool stopping_ = false;
    std::atomic<bool> cancel_{false};
    std::thread thread_; // last: starts after everything it uses exists
};

} // namespace adsdk
