// The mixer: sums, pitch, loops, voice stealing, mute, the limiter's bound and bad values;
// the clips the audio system accepts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Mixer.h"

namespace {
// Every mixer here runs at this output rate, so a clip at the same rate and pitch 1 is read one
// sample per output frame.
constexpr int kRate = 48000;

// Owns the samples that clip points into, so it has to stay alive while a Mixer may still read the
// clip. Returning one by value is fine: elision or a vector move keeps the buffer at the same
// address.
struct TestClip {
    std::vector<float> samples;
    AudioClip clip;
    explicit TestClip(std::vector<float> s, int rate = kRate) : samples(std::move(s)) {
        clip = AudioClip{samples.data(), static_cast<int>(samples.size()), rate};
    }
};
TestClip Constant(float value, int frames) { return TestClip(std::vector<float>(std::size_t(frames), value)); }
// Sample i has the value i / 1000, so an output value tells which clip frame was read: 0.014 means
// frame 14.
TestClip Ramp(int frames, int rate = kRate) {
    std::vector<float> s;
    for (int i = 0; i < frames; ++i) s.push_back(float(i) / 1000.0f);
    return TestClip(s, rate);
}

// The buffer starts out at -99, far from anything the tests expect, so a frame the mixer failed to
// write shows up as a wrong value.
std::vector<float> Render(Mixer& m, int frames, int channels = 1) {
    std::vector<float> out(std::size_t(frames * channels), -99.0f);
    m.Render(out.data(), frames, channels);
    return out;
}
}  // namespace

TEST(Mixer, VoicesAddUpInEveryChannelAndAOneShotEndsWithItsClip) {
    Mixer m(kRate);
    const TestClip a = Constant(0.25f, 100), b = Constant(0.125f, 300);
    m.Play(&a.clip, 1.0f, 1.0f);
    m.Play(&b.clip, 1.0f, 1.0f);
    const std::vector<float> out = Render(m, 400, 2);
    EXPECT_FLOAT_EQ(out[0], 0.375f);
    EXPECT_FLOAT_EQ(out[1], 0.375f) << "the second channel is the same";
    // The output is interleaved: channel c of frame f sits at 2 * f + c. Frame 99 is the last of
    // the 100-frame clip, and from frame 100 only the 0.125 voice is left.
    EXPECT_FLOAT_EQ(out[2 * 99], 0.375f);
    EXPECT_FLOAT_EQ(out[2 * 100], 0.125f) << "the short clip has ended";
    EXPECT_FLOAT_EQ(out[2 * 299 + 1], 0.125f);
    EXPECT_FLOAT_EQ(out[2 * 300], 0.0f);
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(Mixer, PitchAndTheClipsOwnRateSetHowFastItIsRead) {
    struct Case {
        float pitch;
        int clipRate;
        float step;  // clip frames per output frame
    } cases[] = {{1.0f, kRate, 1.0f},
                 {2.0f, kRate, 2.0f},
                 {0.5f, kRate, 0.5f},
                 {1.0f, kRate / 2, 0.5f},
                 {1.5f, kRate * 2, 3.0f}};
    // The step is pitch * clipRate / kRate, for example 1.5 * 96000 / 48000 = 3, so frame 33 has
    // to read clip frame 99 and give 0.099. A step of 0.5 puts frame 7 between samples, at 3.5,
    // where linear interpolation gives 0.0035. Even at step 3, 64 frames reach only clip frame
    // 189, so no clip runs out.
    for (const Case& c : cases) {
        Mixer m(kRate);
        const TestClip ramp = Ramp(1000, c.clipRate);
        m.Play(&ramp.clip, 1.0f, c.pitch);
        const std::vector<float> out = Render(m, 64);
        for (int i : {1, 7, 33})
            EXPECT_NEAR(out[std::size_t(i)], c.step * float(i) / 1000.0f, 1e-5f)
                << "pitch " << c.pitch << ", clip rate " << c.clipRate << ", frame " << i;
    }
}

TEST(Mixer, ALoopRunsOnPastItsEndUntilStopped) {
    Mixer m(kRate);
    const TestClip ramp = Ramp(4);
    const Mixer::VoiceId loop = m.Play(&ramp.clip, 1.0f, 1.0f, true);
    // A loop fades in over a few milliseconds (its first sample need not be zero).
    std::vector<float> out = Render(m, kRate / 20 + 8);
    // Without the fade-in this frame would be sample 1 of the ramp, 0.001; it has to be under a
    // tenth of that.
    EXPECT_LT(out[1], 0.001f * 0.1f);
    // 2400 frames are 50 ms, past the fade-in. They are also a multiple of the 4-frame clip, so
    // the loop is back at sample 0 here and frame settled + i reads sample i % 4.
    const std::size_t settled = kRate / 20;
    for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(out[settled + i], float(i % 4) / 1000.0f, 1e-6f) << i;
    m.Stop(loop);
    // 2408 frames have been rendered, again a multiple of 4, so out[0] is the ramp's zero sample
    // and out[1] is the first that can show the fade-out.
    out = Render(m, kRate / 10);
    EXPECT_GT(std::fabs(out[1]), 0.0f) << "fades out rather than cuts";
    EXPECT_LT(std::fabs(out[kRate / 20]), 1e-6f);
    EXPECT_EQ(m.activeVoices(), 0) << "freed once silent";
    m.Set(loop, 1.0f, 1.0f);  // a stopped voice's id does nothing any more
    EXPECT_EQ(Render(m, 4), std::vector<float>(4, 0.0f));
}

TEST(Mixer, AFullPoolGivesTheOldestOneShotsPlaceAndKeepsTheLoop) {
    Mixer m(kRate);
    const TestClip tone = Constant(0.01f, kRate);
    // The loop starts first and so is the oldest voice of all; choosing a victim by age alone
    // would take it.
    const Mixer::VoiceId loop = m.Play(&tone.clip, 1.0f, 1.0f, true);
    std::vector<Mixer::VoiceId> shots;
    // With the loop this asks for one voice more than the pool holds, so the last shot has to take
    // the place of shots[0].
    for (int i = 0; i < Mixer::kVoices; ++i) shots.push_back(m.Play(&tone.clip, 1.0f, 1.0f));
    Render(m, 16);
    ASSERT_EQ(m.activeVoices(), Mixer::kVoices);
    // Long enough for a stopped voice to fade and be freed. The three fades and the first 16
    // frames come to 14416 frames, well inside the 48000-frame clip, so no shot ends by itself and
    // upsets the counts.
    const int fadeOut = kRate / 10;
    // The id must no longer match the voice that was taken over. If it did, this would stop the
    // newest shot and the count below would drop by one.
    m.Stop(shots[0]);  // taken over by the last one: already gone
    Render(m, fadeOut);
    EXPECT_EQ(m.activeVoices(), Mixer::kVoices);
    m.Stop(loop);
    Render(m, fadeOut);
    EXPECT_EQ(m.activeVoices(), Mixer::kVoices - 1) << "the loop was still playing";
    m.Stop(shots.back());
    Render(m, fadeOut);
    EXPECT_EQ(m.activeVoices(), Mixer::kVoices - 2);
}

TEST(Mixer, MuteAndMasterGainFadeTheMixWithoutStoppingVoices) {
    Mixer m(kRate);
    const TestClip tone = Constant(0.5f, kRate);
    m.Play(&tone.clip, 1.0f, 1.0f);
    m.SetMuted(true);
    // The mute is set before anything is rendered, yet the fade has to start from full gain:
    // out[0] is still near the clip's 0.5.
    std::vector<float> out = Render(m, kRate / 10);
    EXPECT_GT(out[0], 0.4f) << "fades, does not cut";
    EXPECT_LT(std::fabs(out.back()), 1e-4f);
    for (std::size_t i = 1; i < out.size(); ++i) ASSERT_LE(out[i], out[i - 1] + 1e-6f) << "no jump up at " << i;
    EXPECT_EQ(m.activeVoices(), 1);
    m.SetMuted(false);
    m.SetMasterGain(0.5f);
    // The same voice is still playing, 4800 frames into its clip, and settles at 0.5 * 0.5 = 0.25.
    out = Render(m, kRate / 10);
    EXPECT_NEAR(out.back(), 0.25f, 1e-3f);
}

TEST(Mixer, TheLimiterKeepsAnyPileOfVoicesUnderTheCeiling) {
    Mixer m(kRate);
    const TestClip loud = Constant(1.0f, kRate / 10);
    // At face value this asks for 40 * 4 = 160 times full scale, far more than the output may
    // carry.
    for (int i = 0; i < 40; ++i) m.Play(&loud.clip, 4.0f, 1.0f);
    std::vector<float> out = Render(m, kRate / 10);
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, Mixer::kCeiling);
    EXPECT_GT(peak, 0.85f) << "held at the ceiling, not squashed far below it";
    // Shows that the limiter itself holds the level down, and not merely a lower sum of voices.
    EXPECT_LT(m.limiterGain(), 0.1f);
    // A quiet sound after the burst is let through unchanged once the limiter has let go.
    const TestClip quiet = Constant(0.1f, kRate);
    // The loud clips are exactly as long as the render above, so they are over and this sound
    // plays alone. The half second rendered next gives the limiter time to recover, and the
    // one-second clip is still sounding at its end.
    m.Play(&quiet.clip, 1.0f, 1.0f);
    out = Render(m, kRate / 2);
    EXPECT_NEAR(out.back(), 0.1f, 1e-3f);
}

TEST(Mixer, BadValuesAreMadeSafeAndAnEmptyClipPlaysNothing) {
    Mixer m(kRate);
    const TestClip tone = Constant(0.5f, 1000);
    const TestClip empty(std::vector<float>{});
    EXPECT_EQ(m.Play(nullptr, 1.0f, 1.0f), 0u);
    EXPECT_EQ(m.Play(&empty.clip, 1.0f, 1.0f), 0u);
    // Id 0 means that nothing was started. A bad gain or pitch still gets a voice, unlike a null
    // or empty clip, and the render below must stay finite with those voices and a NaN master
    // gain.
    EXPECT_NE(m.Play(&tone.clip, NAN, INFINITY), 0u);
    EXPECT_NE(m.Play(&tone.clip, -3.0f, -1.0f), 0u);
    m.SetMasterGain(NAN);
    for (float s : Render(m, 500)) ASSERT_TRUE(std::isfinite(s));
}

TEST(Mixer, ACommandQueueLeftUnreadDropsAndCountsWhatDoesNotFit) {
    Mixer m(kRate);
    const TestClip tone = Constant(0.5f, 1000);
    int played = 0;
    // Play only queues a command, and nothing reads the queue until Render. A call that finds it
    // full returns 0, so played and dropped calls must add up to 2000.
    for (int i = 0; i < 2000; ++i) played += m.Play(&tone.clip, 0.01f, 1.0f) != 0;
    EXPECT_LT(played, 2000);
    EXPECT_EQ(m.droppedCommands(), std::uint32_t(2000 - played));
    Render(m, 16);
    EXPECT_NE(m.Play(&tone.clip, 0.01f, 1.0f), 0u) << "room again once the audio side has read the queue";
}

TEST(AudioClips, AClipTheMixerCannotPlayIsRefusedWithItsReason) {
    struct Case {
        std::string name;
        std::vector<float> samples;
        int rate;
        std::string message;
    } cases[] = {
        {"nan-clip", {0.0f, NAN, 0.0f}, 48000, "sample 1 is not a finite number"},
        {"inf-clip", {INFINITY}, 48000, "sample 0 is not a finite number"},
        {"rateless-clip", {0.1f}, 0, "its sample rate 0"},
    };
    // The message names the first bad sample by index, as with the NaN at index 1. A refused clip
    // must also leave its name unregistered, which the Find below checks.
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(Audio::AddClip(c.name, c.samples, c.rate), -1) << c.name;
        EXPECT_TRUE(log.Contains("audio clip '" + c.name + "' refused: " + c.message)) << log.Text();
        EXPECT_EQ(Audio::Find(c.name), -1);
    }
    const SoundId ok = Audio::AddClip("fine-clip", {0.1f, 0.2f}, 24000);
    EXPECT_GE(ok, 0);
    EXPECT_EQ(Audio::AddClip("fine-clip", {0.5f}, 48000), ok) << "a name keeps its first clip";
    // Two samples at 24000 Hz. Had the second AddClip replaced the clip, this would be 1 / 48000.
    EXPECT_DOUBLE_EQ(Audio::ClipSeconds(ok), 2.0 / 24000);
}
