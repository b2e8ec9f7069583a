#pragma once
// A small, persistent set of threads that runs the jobs of one batch in
// parallel, the calling thread taking a share, and returns when all are done.
// Made once and kept, so a frame pays no thread start-up.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// The cores this process may run on: on Linux the CPUs of its affinity mask
// (what taskset, a container or the system's scheduler policy allows), so a
// process confined to one core of many counts one; elsewhere, or when the
// mask cannot be read, the machine's hardware threads. At least 1.
int usableCores();

class WorkerPool {
  public:
    // extraThreads workers besides the caller; zero runs everything on the
    // caller.
    explicit WorkerPool(int extraThreads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Threads that take part in a batch, the caller included.
    int threads() const { return int(workers_.size()) + 1; }

    // Runs job(0) ... job(count - 1), each once, in any order and on any of
    // the threads, and returns when all have finished. The first exception a
    // job throws is rethrown here once the batch is over. Not re-entrant:
    // one batch at a time, from one thread.
    void run(int count, const std::function<void(int)>& job);

  private:
    void workerLoop();
    // Takes and runs jobs of the current batch until none is left.
    void drain();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;     // a batch started, or the pool is closing
    std::condition_variable finished_; // the last job of a batch finished
    // Everything below is guarded by mutex_.
    const std::function<void(int)>* job_ = nullptr;
    std::uint64_t batch_ = 0; // counts batches, so a worker joins each once
    int next_ = 0;            // the next job to hand out
    int count_ = 0;
    int unfinished_ = 0;
    std::exception_ptr failure_;
    bool closing_ = false;
};

} // namespace platform
