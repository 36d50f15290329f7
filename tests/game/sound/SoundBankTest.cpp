// The game's effects as made in code: heard, bounded, of their length, and click-free.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/Synth.h"
#include "sound/SoundBank.h"

namespace {
struct Levels {
    float peak = 0, rms = 0;
    bool finite = true;
};
Levels Measure(const std::vector<float>& s) {
    Levels l;
    double sum = 0;
    for (float x : s) {
        l.finite = l.finite && std::isfinite(x);
        l.peak = std::max(l.peak, std::fabs(x));
        sum += double(x) * x;
    }
    l.rms = s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / double(s.size())));
    return l;
}
}  // namespace

TEST(SoundBank, EveryEffectIsHeardBoundedOfItsLengthAndEndsWithoutAClick) {
    struct Case {
        Cue cue;
        double minSeconds, maxSeconds;
    } cases[] = {{Cue::Pop, 0.05, 0.15}, {Cue::Gate, 0.4, 0.8}, {Cue::Hole, 0.1, 0.3}, {Cue::Peg, 0.02, 0.08},
                 {Cue::Win, 0.8, 1.5},   {Cue::Lose, 0.7, 1.5}, {Cue::Roll, 0.8, 2.0}};
    const int rate = SoundBank::kSampleRate;
    for (const Case& c : cases) {
        SCOPED_TRACE(SoundBank::Name(c.cue));
        const std::vector<float> s = SoundBank::Make(c.cue, rate);
        const double seconds = double(s.size()) / rate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        const Levels l = Measure(s);
        EXPECT_TRUE(l.finite);
        EXPECT_LE(l.peak, 0.8f) << "head room for the mix";
        EXPECT_GT(l.rms, 0.01f) << "audible";
        if (c.cue == Cue::Roll) {
            // A loop: the end runs on into the start.
            EXPECT_LT(std::fabs(s.back() - s.front()), 0.02f);
        } else {
            EXPECT_LT(std::fabs(s.front()), 0.05f);
            EXPECT_LT(std::fabs(s.back()), 1e-3f);
        }
        EXPECT_EQ(s, SoundBank::Make(c.cue, rate)) << "the same samples every run";
    }
}

TEST(SoundBank, EffectsAreMadeAtTheRateAskedFor) {
    const std::vector<float> a = SoundBank::Make(Cue::Gate, 48000), b = SoundBank::Make(Cue::Gate, 24000);
    EXPECT_NEAR(double(a.size()) / 48000, double(b.size()) / 24000, 1e-3);
}

TEST(Synth, ANoteGlidesFromItsStartPitchToItsEndPitch) {
    // Zero crossings per window give the pitch at the start and at the end of a 1 s glide.
    const Synth::Note glide[] = {{Synth::Wave::Sine, 200, 800, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f}};
    const std::vector<float> s = Synth::Render(glide, 48000);
    auto hz = [&](std::size_t from) {
        int crossings = 0;
        for (std::size_t i = from + 1; i < from + 4800; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
        return crossings / 2.0 / 0.1;
    };
    EXPECT_NEAR(hz(0), 215, 25);  // the first tenth of a second, around 200..230 Hz
    EXPECT_NEAR(hz(43000), 760, 50);
}
