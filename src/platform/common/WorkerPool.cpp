#include "platform/common/WorkerPool.h"

#include <algorithm>
#include <cassert>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

namespace platform {

int usableCores() {
#if defined(__linux__)
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) {
        const int count = CPU_COUNT(&mask);
        if (count > 0)
            return count;
    }
#endif
    return std::max(1, int(std::thread::hardware_concurrency()));
}

WorkerPool::WorkerPool(int extraThreads) {
    workers_.reserve(std::size_t(std::max(extraThreads, 0)));
    for (int i = 0; i < extraThreads; ++i)
        workers_.emplace_back([this] { workerLoop(); });
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

void WorkerPool::run(int count, const std::function<void(int)>& job) {
    if (count <= 0)
        return;
    {
        const std::lock_guard lock(mutex_);
        assert(unfinished_ == 0 && "WorkerPool::run is not re-entrant");
        job_ = &job;
        next_ = 0;
        count_ = count;
        unfinished_ = count;
        failure_ = nullptr;
        ++batch_;
    }
    if (count > 1)
        wake_.notify_all();
    drain();
    std::exception_ptr failure;
    {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [this] { return unfinished_ == 0; });
        job_ = nullptr;
        failure = std::exchange(failure_, nullptr);
    }
    if (failure)
        std::rethrow_exception(failure);
}

void WorkerPool::drain() {
    std::unique_lock lock(mutex_);
    while (next_ < count_) {
        const int index = next_++;
        const std::function<void(int)>& job = *job_;
        lock.unlock();
        std::exception_ptr failure;
        try {
            job(index);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure && !failure_)
            failure_ = failure;
        if (--unfinished_ == 0)
            finished_.notify_one();
    }
}

void WorkerPool::workerLoop() {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return closing_ || batch_ != seen; });
            if (closing_)
                return;
            seen = batch_;
        }
        drain();
    }
}

} // namespace platform
