#include "sound/SoundCues.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/files/PlayerPrefs.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"

namespace {
struct Rule {
    double gap;    // seconds: a repeat sooner than this is dropped
    float jitter;  // +- fraction of pitch variation
};
// Indexed by Cue.
constexpr std::array<Rule, SoundBank::kCues> kRules = {{
    {0.045, 0.10f},  // pop
    {0.12, 0.0f},    // gate
    {0.06, 0.05f},   // hole
    {0.03, 0.08f},   // peg
    {0.5, 0.0f},     // win
    {0.5, 0.0f},     // lose
    {0.0, 0.0f},     // roll (a loop, started once)
}};
// A run of one cue counts down with this time constant; each play adds one.
constexpr double kDensityDecay = 0.25;

struct CueState {
    double last = -1e9;
    double density = 0.0;
};
struct State {
    long run = -1;
    bool prefsRead = false;
    std::array<CueState, SoundBank::kCues> cues{};
    std::uint32_t noise = 0x2545F491u;
};
State& S() {
    static State s;
    return s;
}

State& Current() {
    State& s = S();
    if (s.run != Engine::runNumber()) {
        s = State{};
        s.run = Engine::runNumber();
    }
    if (!s.prefsRead) {
        s.prefsRead = true;
        // A run started muted (--mute) stays muted, whatever the stored choice, until the
        // player's button brings sound back.
        if (!Audio::startedMuted()) Audio::SetMuted(PlayerPrefs::GetInt(SoundCues::kMutedKey, 0) != 0);
    }
    return s;
}

float Jitter(State& s, float amount) {
    s.noise = s.noise * 1664525u + 1013904223u;
    const float unit = static_cast<float>(s.noise >> 8) / float(1u << 24);  // [0, 1)
    return 1.0f + amount * (2.0f * unit - 1.0f);
}
}  // namespace

namespace SoundCues {
VoiceId Play(Cue cue, float gain) {
    State& s = Current();
    const auto i = static_cast<std::size_t>(cue);
    CueState& c = s.cues[i];
    const double now = Time::realtimeSinceStartup();
    const double since = now - c.last;
    if (since < kRules[i].gap - kTimeSlack) return 0;
    c.density = c.density * std::exp(-std::max(since, 0.0) / kDensityDecay) + 1.0;
    c.last = now;
    const float level = gain / static_cast<float>(std::sqrt(c.density));
    const float pitch = kRules[i].jitter > 0 ? Jitter(s, kRules[i].jitter) : 1.0f;
    return Audio::Play(SoundBank::Id(cue), level, pitch);
}

void SetMuted(bool on) {
    Current();
    Audio::SetMuted(on);
    PlayerPrefs::SetInt(kMutedKey, on ? 1 : 0);
    PlayerPrefs::Save();
}

bool muted() {
    Current();
    return Audio::muted();
}

void Reset() { S() = State{}; }
}  // namespace SoundCues
