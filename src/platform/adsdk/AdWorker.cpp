#include "platform/adsdk/AdWorker.h"

namespace adsdk {

AdWorker::AdWorker(std::function<void()> wake, std::chrono::milliseconds tickPeriod)
    : wake_(std::move(wake)), tickPeriod_(tickPeriod), thread_([this] { run(); }) {}

AdWorker::~AdWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    cancel_ = true;
    changed_.notify_all();
    thread_.join();
}

void AdWorker::post(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
}

void AdWorker::setTicking(bool on) {
    {
        std::lock_guard lock(mutex_);
        ticking_ = on;
    }
    changed_.notify_all();
}

void AdWorker::wake() const {
    if (wake_)
        wake_();
}

void AdWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopping_)
            return;
        if (!jobs_.empty()) {
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job(cancel_);
            lock.lock();
            continue;
        }
        if (ticking_) {
            if (!changed_.wait_for(lock, tickPeriod_,
                                   [this] { return stopping_ || !jobs_.empty(); }) &&
                ticking_) {
                lock.unlock();
                wake();
                lock.lock();
            }
        } else {
            changed_.wait(lock, [this] { return stopping_ || ticking_ || !jobs_.empty(); });
        }
    }
}

} // namespace adsdk
