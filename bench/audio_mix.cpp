// The mixer's callback: one device buffer (1024 stereo frames) with N voices playing, against
// a plain loop that copies (and gains) one mono clip into the same buffer: the least a
// callback could do. Report: the ratio of BM_MixerRender/N to BM_CopyBaseline, and ns per
// output frame. Run with --benchmark_enable_random_interleaving=true so both share the
// machine's moods.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/Mixer.h"
#include "sound/SoundBank.h"

namespace {
constexpr int kFrames = 1024, kChannels = 2;

struct Clip {
    std::vector<float> samples = SoundBank::Make(Cue::Roll);
    AudioClip view{samples.data(), static_cast<int>(samples.size()), SoundBank::kSampleRate};
};
const Clip& Roll() {
    static const Clip clip;
    return clip;
}

void ReportPerFrame(benchmark::State& state) {
    state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CopyBaseline(benchmark::State& state) {
    const Clip& clip = Roll();
    std::vector<float> out(kFrames * kChannels);
    std::size_t at = 0;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            const float s = clip.samples[at] * 0.5f;
            at = at + 1 < clip.samples.size() ? at + 1 : 0;
            out[std::size_t(i) * 2] = s;
            out[std::size_t(i) * 2 + 1] = s;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    ReportPerFrame(state);
}
BENCHMARK(BM_CopyBaseline);

// N looping voices at odd pitches (so every voice interpolates), the limiter working.
void BM_MixerRender(benchmark::State& state) {
    const Clip& clip = Roll();
    Mixer mixer(48000);
    for (int i = 0; i < state.range(0); ++i) mixer.Play(&clip.view, 0.3f, 0.7f + 0.05f * float(i), true);
    std::vector<float> out(kFrames * kChannels);
    for (auto _ : state) {
        mixer.Render(out.data(), kFrames, kChannels);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    ReportPerFrame(state);
}
BENCHMARK(BM_MixerRender)->Arg(1)->Arg(8)->Arg(Mixer::kVoices);
}  // namespace

BENCHMARK_MAIN();
