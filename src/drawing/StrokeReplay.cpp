#include "drawing/StrokeReplay.h"

#include "drawing/StrokeRuns.h"
#include "engine/base/ThreadPriority.h"
#include "engine/gfx/RenderBackend.h"

#include <limits>
#include <system_error>
#include <utility>

namespace drawing {

StrokeReplay::StrokeReplay(StrokeList strokes, engine::ImageBuffer target,
                           const engine::Affine& toTarget, const engine::ColorTransform& ct,
                           ReplayMode mode)
    : strokes_(std::move(strokes)), target_(std::move(target)),
      painter_(engine::makeRenderer(target_)),
      stroker_(std::make_unique<RunStroker>(strokes_, 0, ct)), points_(strokes_.points().size()) {
    painter_->setTransform(toTarget);
    if (mode != ReplayMode::OnThread)
        return;
    try {
        thread_ = std::thread([this] { runOnThread(); });
    } catch (const std::system_error&) {
        // No thread to be had: the replay goes on in slices.
    }
}

StrokeReplay::~StrokeReplay() {
    stop_.store(true, std::memory_order_relaxed);
    if (thread_.joinable())
        thread_.join();
}

void StrokeReplay::runOnThread() {
    engine::lowerThisThreadsPriority();
    // Small steps, so that a replay no longer wanted stops soon.
    constexpr std::size_t kStep = 256;
    while (!stop_.load(std::memory_order_relaxed) && !stroker_->strokeSome(*painter_, kStep)) {
    }
    // Everything drawn is in the bitmap once its renderer is gone.
    painter_.reset();
    finished_.store(true, std::memory_order_release);
}

bool StrokeReplay::advance() {
    if (done_)
        return true;
    if (thread_.joinable()) {
        if (!finished_.load(std::memory_order_acquire))
            return false;
        thread_.join();
    } else if (!stroker_->strokeSome(*painter_, kSliceSegments)) {
        return false;
    }
    painter_.reset();
    stroker_.reset();
    done_ = true;
    return true;
}

void StrokeReplay::finish() {
    if (done_)
        return;
    if (thread_.joinable())
        thread_.join();
    else if (stroker_)
        stroker_->strokeSome(*painter_, std::numeric_limits<std::size_t>::max());
    painter_.reset();
    stroker_.reset();
    done_ = true;
}

engine::ImageBuffer StrokeReplay::takeBitmap() {
    return std::move(target_);
}

} // namespace drawing
