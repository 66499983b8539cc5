// The software mixer's work for one 1/60 s frame at 48 kHz stereo (800 frames) with ten sounds playing,
// the size of the audio stream pool: the synthesised effects and the two music loops as the game plays
// them. Both kinds are measured: clips at the device's rate (no resampling step) and at another rate.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoftwareMixer.h"
#include "engine/audio/SoundClip.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int Rate = 48000;
constexpr int FrameOf60Fps = Rate / 60;
constexpr int Streams = 10;

void MixTenStreams(benchmark::State& state, int clipRate)
{
    std::vector<std::shared_ptr<Engine::SoundClip>> clips;
    std::array<Engine::AudioVoice, Streams> voices{};
    std::array<Engine::AudioVoice*, Streams> list{};
    for (int i = 0; i < Streams; ++i) {
        clips.push_back(Engine::SoundClip::Tone("tone", 220.0f * static_cast<float>(i + 1), 2.0f, 0.05f, clipRate));
        voices[i].id = static_cast<std::uint64_t>(i + 1);
        voices[i].clip = clips.back();
        voices[i].gain = 0.8f;
        voices[i].loop = true;
        voices[i].playing = true;
        voices[i].startCount = 1;
        list[i] = &voices[i];
    }
    Engine::SoftwareMixer mixer(Rate, 2);
    std::vector<float> out(static_cast<std::size_t>(FrameOf60Fps) * 2);
    for (auto _ : state) {
        // As a frame does it: the game's state handed over, a frame mixed, positions read back.
        mixer.Submit(list);
        mixer.Mix(out.data(), FrameOf60Fps);
        mixer.Advance(list);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["streams"] = Streams;
    state.counters["peak"] = mixer.LastPeak();
    state.SetLabel(clipRate == Rate ? "clips at the mix rate" : "clips resampled");
}

void MixTenStreamsAtMixRate(benchmark::State& state) { MixTenStreams(state, Rate); }
void MixTenStreamsResampled(benchmark::State& state) { MixTenStreams(state, 44100); }

BENCHMARK(MixTenStreamsAtMixRate)->Unit(benchmark::kMicrosecond);
BENCHMARK(MixTenStreamsResampled)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
