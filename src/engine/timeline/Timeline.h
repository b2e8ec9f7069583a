#pragma once
// The frame sequencer's state machine: one list of frames numbered from 1,
// grouped into consecutive named sequences, with labels, an entry-hook table
// keyed by 0-based frame index, and play/stop. It knows nothing of what a
// frame shows: entering a frame calls the enter callback (which builds the
// frame's objects) and then the frame's hook.

#include "engine/artwork/ArtworkData.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Timeline {
  public:
    using EntryHook = std::function<void()>;
    using EnterCallback = std::function<void(int frame)>;

    // The clip's frames, labels and sequences; `enter` builds a frame's
    // objects before its hook runs.
    Timeline(const ClipDef& clip, EnterCallback enter);

    int frameCount() const { return frameCount_; }
    int currentFrame() const { return current_; } // 0 before the first entry
    bool playing() const { return playing_; }
    // The sequence holding the current frame; null before the first entry.
    const SequenceDef* currentSequence() const;
    // The label of the current frame, empty when it has none.
    std::string_view currentLabel() const;

    const SequenceDef* findSequence(std::string_view name) const;
    // Global frame of a label within a sequence; nullopt when absent.
    std::optional<int> findLabel(std::string_view label, const SequenceDef* within) const;

    // The hook table holds one entry per frame; index = global frame - 1.
    // An index outside the frame list is a programmer error.
    void setEntryHook(int index, EntryHook hook);
    bool hasEntryHook(int index) const;
    // How many frames carry a hook.
    int entryHookCount() const;

    // Enters global frame 1 and starts playing.
    void start();
    // Playback stops; the current frame stays. A no-op when stopped.
    void stop();
    // Stops and enters the frame of the current sequence carrying `label`.
    // Returns false, changing nothing, when the label is not there.
    bool gotoLabelAndStop(std::string_view label);
    // Stops and enters global frame `frame`, whatever sequence holds it.
    // Returns false, changing nothing, when it is outside the frame list.
    bool gotoFrameAndStop(int frame);
    // Starts playing and enters frame `frame` (from 1) of `sequence`.
    // Returns false, changing nothing, when either is out of range.
    bool playFrom(std::string_view sequence, int frame);
    // One tick of the frame rate: while playing, enters the next frame.
    // Playback stops at the end of the current sequence instead of running
    // into the next one.
    void tick();

  private:
    void enter(int frame);

    int frameCount_ = 0;
    std::vector<FrameLabel> labels_;
    std::vector<SequenceDef> sequences_;
    std::vector<EntryHook> hooks_;
    EnterCallback enterCallback_;
    int current_ = 0;
    bool playing_ = false;
};

} // namespace engine
