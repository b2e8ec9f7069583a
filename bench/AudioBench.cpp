// The sound's latency and cost on the audio thread. A cue is taken at the
// start of the next buffer the device asks for, so from a tap to its sound
// is at most one buffer (256 frames at 22050 Hz: 11.6 ms, as the SDL
// platform opens its device) plus the mixer's part measured here: taking
// the cue and mixing the buffer, up to the first sample that is not silent.
// Also what one buffer costs with every voice and the scratch sounding.

#include "platform/audio/EmbeddedSounds.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBank.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kBufferFrames = 256; // platform::sdl2::AudioOutput::kBufferFrames

void BM_CueToFirstSound(benchmark::State& state) {
    auto bank = platform::audio::SoundBank::create(platform::audio::embeddedSounds());
    if (!bank) {
        state.SkipWithError(bank.error().message.c_str());
        return;
    }
    platform::audio::Mixer mixer(*bank);
    std::vector<std::int16_t> buffer(kBufferFrames);
    std::size_t firstSound = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        mixer.play(shell::Sound::Tap);
        mixer.mix(buffer);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        firstSound = 0;
        while (firstSound < buffer.size() && buffer[firstSound] == 0)
            ++firstSound;
        if (firstSound == buffer.size()) {
            state.SkipWithError("the tap was not heard in the first buffer");
            return;
        }
        // Lets the tap end, so each iteration starts from silence.
        while (!mixer.silent())
            mixer.mix(buffer);
    }
    const double rate = mixer.sampleRate();
    state.counters["first_sound_frame"] = double(firstSound);
    state.counters["buffer_ms"] = 1000.0 * kBufferFrames / rate;
    state.counters["worst_ms"] = 1000.0 * (kBufferFrames + double(firstSound)) / rate;
}
BENCHMARK(BM_CueToFirstSound)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MixBusyBuffer(benchmark::State& state) {
    auto bank = platform::audio::SoundBank::create(platform::audio::embeddedSounds());
    if (!bank) {
        state.SkipWithError(bank.error().message.c_str());
        return;
    }
    platform::audio::Mixer mixer(*bank);
    std::vector<std::int16_t> buffer(kBufferFrames);
    long n = 0;
    for (auto _ : state) {
        // Every voice kept busy, and a fast pen.
        if (n++ % 8 == 0) {
            for (shell::Sound s : {shell::Sound::Pop, shell::Sound::Pick, shell::Sound::Tap,
                                   shell::Sound::PageTurn, shell::Sound::Whoosh,
                                   shell::Sound::Jingle, shell::Sound::Reward, shell::Sound::Pop})
                mixer.play(s);
        }
        mixer.strokeMoved(10);
        mixer.mix(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["buffer_ms"] = 1000.0 * kBufferFrames / mixer.sampleRate();
}
BENCHMARK(BM_MixBusyBuffer)->Unit(benchmark::kMicrosecond);

} // namespace
