#pragma once
// Prepares, while a screen stands, what the screens it leads to draw first:
// the stroke forms of their outlines (engine/gfx/StrokeForms.h), made by
// drawing each such screen, built afresh from the artwork, through a
// renderer that only prepares strokes. Its first paint then composites
// them instead of stroking every outline. On a device of several cores a
// worker thread of its own does it, at a low priority, so the screen shown
// keeps its frames; on one core, or where no thread can start (the
// browser), the platform's idle calls do it one screen at a time.

#include "app/App.h"
#include "engine/geom/Geometry.h"
#include "engine/gfx/StrokeForms.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class AheadWork {
  public:
    enum class Mode { Worker, Steps };

    // The app and the forms must outlive it.
    AheadWork(const app::App& app, engine::StrokeForms& forms, Mode mode);
    // Abandons what is left and joins the worker.
    ~AheadWork();
    AheadWork(const AheadWork&) = delete;
    AheadWork& operator=(const AheadWork&) = delete;

    // The frames the shown screen leads to, drawn under stageToDevice within
    // the device pixels `within` (the art's area): when they differ from the
    // last ones, every form is dropped and preparing them starts over (what
    // was left of the last ones is abandoned).
    void follow(const std::vector<int>& frames, const engine::Affine& stageToDevice,
                const engine::DeviceRect& within);
    // Without a worker, prepares one frame on the calling thread and returns
    // whether any is left to prepare; with one, does nothing and returns
    // false: there is nothing for the caller to do.
    bool step();
    // Returns once everything asked for is prepared: benchmarks and tests.
    void finish();
    bool worker() const { return thread_.joinable(); }

    // A stroke of a screen ahead, as the painter will draw it.
    struct Stroke {
        engine::Path path;
        engine::Affine toDevice;
        engine::StrokeStyle style;
    };

  private:
    void workerLoop();
    // Takes the next frame to prepare under the lock; false when none is left.
    bool take(int& frame, engine::Affine& toDevice);
    // The strokes entering the frame draws, the first last.
    std::vector<Stroke> collect(int frame, const engine::Affine& toDevice) const;
    void prepare(const Stroke& stroke);

    const app::App& app_;
    engine::StrokeForms& forms_;
    std::mutex mutex_;
    std::condition_variable wake_; // work was asked for, or the worker is to stop
    std::condition_variable done_; // the worker finished what was asked
    // Guarded by mutex_:
    std::vector<int> frames_;
    engine::Affine toDevice_;
    engine::DeviceRect within_;
    std::size_t next_ = 0;
    std::uint64_t asked_ = 0; // counts the changes of frames_
    bool working_ = false;    // the worker is preparing a frame
    bool stop_ = false;
    // Without a worker, the strokes of the frame being prepared, for the
    // steps to take from the back; the stepping thread's alone.
    std::vector<Stroke> pending_;
    std::thread thread_;
};

} // namespace platform
