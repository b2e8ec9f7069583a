#pragma once
// The app's sounds, mixed. The screens' cues arrive on the event thread and
// are handed to the audio thread through a lock-free queue; the audio thread
// takes them at the start of each buffer it mixes (so a cue is heard from
// the next buffer on), plays the one-shots in a VoicePool and the crayon
// scratch in a ScratchVoice, and says when everything has ended, so the
// platform can stop its output and a still screen costs no CPU.
//
// Pure C++: no window system, no device, no clock but the frames it mixes.

#include "platform/audio/ScratchVoice.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SpscQueue.h"
#include "platform/audio/VoicePool.h"
#include "shell/SoundCues.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>

namespace platform::audio {

class Mixer final : public shell::SoundCues {
  public:
    explicit Mixer(const SoundBank& bank);

    int sampleRate() const { return bank_.sampleRate(); }

    // The event thread's side. The cues never block; should the audio thread
    // fall behind by hundreds of cues, the newest plays are dropped and the
    // pen's moves are kept for the next cue.
    void play(shell::Sound sound) override;
    void strokeMoved(double distance) override;
    void strokeEnded() override;
    // Everything ended at least the hold time ago (see setSilenceHandler)
    // and no cue waits: the output may stop until the next cue.
    bool silent() const;
    // `handler` is called on the audio thread whenever the output has just
    // become silent(): when the last sound ended `holdSeconds` of mixed audio
    // ago with no cue since, and once as well when a fresh or reset mixer
    // has mixed that long. The platform wakes its event thread with it,
    // which then stops the output if silent() still holds; the hold keeps
    // the output going between sounds in quick succession. Set before the
    // audio thread starts.
    void setSilenceHandler(std::function<void()> handler, double holdSeconds = 0);

    // Forgets every waiting cue and every sound, leaving the mixer silent:
    // for when the output failed to start. Only while no audio thread mixes.
    void reset();

    // The audio thread's side: the next out.size() frames, mono, replacing
    // what out held. Never blocks and never allocates.
    void mix(std::span<float> out);
    void mix(std::span<std::int16_t> out);

  private:
    struct Cue {
        enum class Kind : std::uint8_t { Play, Move, End };
        Kind kind = Kind::Play;
        shell::Sound sound = shell::Sound::Tap;
        float distance = 0;
    };

    void mixSlice(std::span<float> out);
    bool push(const Cue& cue);
    void takeCues();
    void reportSilence(std::size_t frames);

    SoundBank bank_;
    SpscQueue<Cue, 512> queue_;

    // Event thread only.
    std::uint64_t pushed_ = 0;
    bool strokeOpen_ = false;
    double unsentDistance_ = 0;

    // Audio thread only.
    std::uint64_t taken_ = 0;
    VoicePool voices_;
    ScratchVoice scratch_;
    std::function<void()> onSilence_;
    std::size_t holdFrames_ = 0;
    std::size_t quietFrames_ = 0;  // mixed since everything ended
    std::size_t bufferFrames_ = 0; // asked for by the last mix
    bool toldSilent_ = false;      // the handler was called for this silence

    // The count of cues taken when the audio thread last found everything
    // ended: the output is silent while no cue has been pushed since.
    std::atomic<std::uint64_t> silentThrough_{0};
};

} // namespace platform::audio
