#include "platform/common/AheadWork.h"

#include "engine/base/ThreadPriority.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// Idle calls on one thread prepare this many strokes each, so a tap that
// comes meanwhile waits for one stroke at most.
constexpr std::size_t kStrokesPerStep = 1;

// Draws nothing: notes every opaque stroke it is given, as the painter's
// renderers would look its form up.
class StrokeCollector final : public engine::Renderer {
  public:
    explicit StrokeCollector(std::vector<AheadWork::Stroke>& strokes) : strokes_(strokes) {}

    void setTransform(const engine::Affine& toDevice) override { toDevice_ = toDevice; }
    void fillPath(const engine::Path&, const engine::Paint&, engine::FillRule) override {}
    void strokePath(const engine::Path& path, const engine::Paint& paint,
                    const engine::StrokeStyle& style) override {
        const auto* colour = std::get_if<engine::Color>(&paint);
        if (colour && colour->a == 0xFF)
            strokes_.push_back({path, toDevice_, style});
    }
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}
    void clear(const engine::Rect&, engine::Color) override {}

  private:
    std::vector<AheadWork::Stroke>& strokes_;
    engine::Affine toDevice_;
};

} // namespace

AheadWork::AheadWork(const app::App& app, engine::StrokeForms& forms, Mode mode)
    : app_(app), forms_(forms) {
    if (mode != Mode::Worker)
        return;
    try {
        thread_ = std::thread([this] { workerLoop(); });
    } catch (const std::system_error&) {
        // No thread to be had: the platform's idle calls do the work.
    }
}

AheadWork::~AheadWork() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void AheadWork::follow(const std::vector<int>& frames, const engine::Affine& stageToDevice,
                       const engine::DeviceRect& within) {
    {
        const std::lock_guard lock(mutex_);
        if (frames == frames_ && stageToDevice == toDevice_ && within == within_)
            return;
        frames_ = frames;
        toDevice_ = stageToDevice;
        within_ = within;
        next_ = 0;
        ++asked_;
    }
    // What was prepared for other screens is no longer wanted: the memory
    // goes back at once, rather than when newer forms push it out.
    forms_.clear();
    // The caller's thread is the one that steps.
    if (!thread_.joinable())
        pending_.clear();
    wake_.notify_all();
}

bool AheadWork::take(int& frame, engine::Affine& toDevice) {
    if (next_ >= frames_.size())
        return false;
    frame = frames_[next_++];
    toDevice = toDevice_;
    return true;
}

std::vector<AheadWork::Stroke> AheadWork::collect(int frame, const engine::Affine& toDevice) const {
    std::vector<Stroke> strokes;
    StrokeCollector collector(strokes);
    app_.renderFrameAhead(frame, collector, toDevice);
    // Taken from the back: the screen's first strokes first.
    std::reverse(strokes.begin(), strokes.end());
    return strokes;
}

void AheadWork::prepare(const Stroke& stroke) {
    engine::DeviceRect within;
    {
        const std::lock_guard lock(mutex_);
        within = within_;
    }
    forms_.prepare(stroke.path, stroke.toDevice, stroke.style, within);
}

bool AheadWork::step() {
    if (thread_.joinable())
        return false;
    if (pending_.empty()) {
        int frame = 0;
        engine::Affine toDevice;
        {
            const std::lock_guard lock(mutex_);
            if (!take(frame, toDevice))
                return false;
        }
        // Building the screen and walking it is one call's work.
        pending_ = collect(frame, toDevice);
        return true;
    }
    for (std::size_t i = 0; i < kStrokesPerStep && !pending_.empty(); ++i) {
        prepare(pending_.back());
        pending_.pop_back();
    }
    if (!pending_.empty())
        return true;
    const std::lock_guard lock(mutex_);
    return next_ < frames_.size();
}

void AheadWork::finish() {
    if (!thread_.joinable()) {
        while (step()) {
        }
        return;
    }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !working_ && next_ >= frames_.size(); });
}

void AheadWork::workerLoop() {
    engine::lowerThisThreadsPriority();
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || next_ < frames_.size(); });
        if (stop_)
            return;
        int frame = 0;
        engine::Affine toDevice;
        take(frame, toDevice);
        const std::uint64_t asked = asked_;
        working_ = true;
        lock.unlock();
        for (const Stroke& s : collect(frame, toDevice)) {
            prepare(s);
            // Other screens asked for meanwhile: these are no longer wanted.
            const std::lock_guard check(mutex_);
            if (asked_ != asked || stop_)
                break;
        }
        lock.lock();
        working_ = false;
        if (next_ >= frames_.size())
            done_.notify_all();
    }
}

} // namespace platform
