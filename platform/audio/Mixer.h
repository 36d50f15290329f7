#pragma once
#include <array>
#include <atomic>
#include <cstdint>

/// A mono sample buffer the mixer plays. The samples stay where they are for as long as any
/// voice may read them (the audio system keeps its clips until it shuts down).
struct AudioClip {
    const float* samples = nullptr;
    int frames = 0;
    int sampleRate = 48000;
};

/// The software mixer: a fixed pool of voices summed into interleaved float frames, a master
/// gain, mute, and a limiter that keeps the output inside [-kCeiling, kCeiling].
///
/// Two threads use it: the game queues commands (Play, Set, Stop, master gain, mute), the audio
/// device's callback calls Render, which applies the queued commands and mixes. Neither side
/// locks or allocates; a command that finds the queue full is dropped and counted.
class Mixer {
public:
    static constexpr int kVoices = 24;
    static constexpr float kCeiling = 0.9f;
    /// A voice as the game names it: the number of the Play that started it (0: none).
    using VoiceId = std::uint32_t;

    /// `outputRate`: frames per second of the output; clips of other rates are resampled.
    explicit Mixer(int outputRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int outputRate() const { return outputRate_; }

    // ---- the game's side: queued, applied at the start of the next Render ----
    /// Starts `clip` at `gain` (linear) and `pitch` (playback rate, 1 = as recorded). When every
    /// voice is busy, the oldest one-shot voice is taken over (a looping voice only when all
    /// are loops). Returns the new voice's id, or 0 when the clip is empty or the queue is full.
    VoiceId Play(const AudioClip* clip, float gain, float pitch, bool loop = false);
    /// Changes a playing voice's gain and pitch (gain moves there over a few milliseconds, so
    /// it does not click); nothing once the voice has ended.
    void Set(VoiceId voice, float gain, float pitch);
    /// Fades the voice out over a few milliseconds (a cut would click), then frees it.
    void Stop(VoiceId voice);
    void SetMasterGain(float gain);
    void SetMuted(bool muted);
    /// Commands dropped because the queue was full (the audio side had not run for a while).
    std::uint32_t droppedCommands() const { return dropped_; }

    // ---- the audio side ----
    /// Writes `frames` frames of `channels` interleaved samples (every channel the same).
    void Render(float* out, int frames, int channels);
    /// Voices playing after the last Render (the audio side's view; for tests and tools).
    int activeVoices() const { return active_.load(std::memory_order_relaxed); }
    /// The limiter's gain after the last Render (1 = no reduction).
    float limiterGain() const { return limiterGain_; }

private:
    enum class Op : std::uint8_t { Play, Set, Stop, Master, Mute };
    struct Command {
        Op op;
        bool loop;
        VoiceId voice;
        const AudioClip* clip;
        float gain;
        float pitch;
    };
    struct Voice {
        VoiceId id = 0;  // 0: free
        const AudioClip* clip = nullptr;
        double position = 0.0;  // in clip frames
        double step = 1.0;      // clip frames per output frame
        float gain = 0.0f, targetGain = 0.0f;
        bool loop = false;
        std::uint64_t started = 0;  // order of starts, for stealing the oldest
        bool stopping = false;      // fading out; freed once silent
    };
    static constexpr std::uint32_t kQueue = 512;  // a power of two

    bool Push(const Command& c);
    void Apply(const Command& c);
    Voice* Find(VoiceId id);
    Voice& Allocate();
    double StepFor(const AudioClip& clip, float pitch) const;

    int outputRate_;
    // Single producer (game), single consumer (audio): the producer writes tail_, the consumer head_.
    std::array<Command, kQueue> queue_{};
    std::atomic<std::uint32_t> head_{0}, tail_{0};
    VoiceId nextId_ = 1;
    std::uint32_t dropped_ = 0;

    // Audio side only.
    std::array<Voice, kVoices> voices_{};
    std::uint64_t starts_ = 0;
    float master_ = 1.0f, masterTarget_ = 1.0f;
    bool muted_ = false;
    float limiterGain_ = 1.0f;
    std::atomic<int> active_{0};
    float envelope_ = 0.0f;
    float gainSmoothing_, limiterRelease_;
};
