#include "engine/timeline/Timeline.h"

#include <algorithm>
#include <cassert>

namespace engine {

Timeline::Timeline(const ClipDef& clip, EnterCallback enter)
    : frameCount_(std::max(clip.frameCount, 0)), labels_(clip.labels), sequences_(clip.sequences),
      hooks_(static_cast<std::size_t>(frameCount_)), enterCallback_(std::move(enter)) {}

const SequenceDef* Timeline::currentSequence() const {
    for (const SequenceDef& s : sequences_) {
        if (current_ >= s.firstFrame && current_ < s.firstFrame + s.length)
            return &s;
    }
    return nullptr;
}

std::string_view Timeline::currentLabel() const {
    for (const FrameLabel& l : labels_) {
        if (l.frame == current_)
            return l.label;
    }
    return {};
}

const SequenceDef* Timeline::findSequence(std::string_view name) const {
    for (const SequenceDef& s : sequences_) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

std::optional<int> Timeline::findLabel(std::string_view label, const SequenceDef* within) const {
    for (const FrameLabel& l : labels_) {
        if (l.label != label)
            continue;
        if (within &&
            (l.frame < within->firstFrame || l.frame >= within->firstFrame + within->length))
            continue;
        if (l.frame < 1 || l.frame > frameCount_)
            continue;
        return l.frame;
    }
    return std::nullopt;
}

void Timeline::setEntryHook(int index, EntryHook hook) {
    assert(index >= 0 && index < frameCount_);
    hooks_[static_cast<std::size_t>(index)] = std::move(hook);
}

bool Timeline::hasEntryHook(int index) const {
    return index >= 0 && index < frameCount_ && hooks_[static_cast<std::size_t>(index)];
}

int Timeline::entryHookCount() const {
    return static_cast<int>(
        std::count_if(hooks_.begin(), hooks_.end(), [](const EntryHook& h) { return bool(h); }));
}

void Timeline::start() {
    if (frameCount_ < 1)
        return;
    playing_ = true;
    enter(1);
}

void Timeline::stop() {
    playing_ = false;
}

bool Timeline::gotoLabelAndStop(std::string_view label) {
    const std::optional<int> frame = findLabel(label, currentSequence());
    if (!frame || !currentSequence())
        return false;
    playing_ = false;
    enter(*frame);
    return true;
}

bool Timeline::gotoFrameAndStop(int frame) {
    if (frame < 1 || frame > frameCount_)
        return false;
    playing_ = false;
    enter(frame);
    return true;
}

bool Timeline::playFrom(std::string_view sequence, int frame) {
    const SequenceDef* seq = findSequence(sequence);
    if (!seq || frame < 1 || frame > seq->length)
        return false;
    const int global = seq->firstFrame + frame - 1;
    if (global < 1 || global > frameCount_)
        return false;
    playing_ = true;
    enter(global);
    return true;
}

void Timeline::tick() {
    if (!playing_)
        return;
    const SequenceDef* seq = currentSequence();
    const int last = seq ? std::min(seq->firstFrame + seq->length - 1, frameCount_) : frameCount_;
    if (current_ >= last) {
        playing_ = false;
        return;
    }
    enter(current_ + 1);
}

void Timeline::enter(int frame) {
    current_ = frame;
    if (enterCallback_)
        enterCallback_(frame);
    // Copied, so a hook that replaces the table entry cannot destroy itself
    // while it runs.
    if (EntryHook hook = hooks_[static_cast<std::size_t>(frame - 1)])
        hook();
}

} // namespace engine
