/*
 * Game calls are cleaned up and written as commands into a ring buffer; Render drains that ring,
 * applies the commands to the voice pool and then mixes. Commands therefore take effect in the
 * order they were queued, at the start of a Render call. Samples pass through resampling, the
 * voice's smoothed gain, the smoothed master gain and the limiter before being copied to the
 * output channels. An id of 0 marks a free voice, so it is kept out of the ids given to the game.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace {
// Mixing in pieces lets the scratch buffer sit on the stack, whatever frame count Render is asked
// for.
constexpr int kBlock = 256;
// A stopping voice this quiet (-80 dB) is gone.
constexpr float kSilent = 1e-4f;

// A NaN would stay in the smoothed gains for good once mixed in, so non-finite input becomes
// silence here.
float SafeGain(float gain) { return std::isfinite(gain) ? std::clamp(gain, 0.0f, 4.0f) : 0.0f; }
// The lower bound keeps a voice's step positive, so a one-shot reaches its end; a non-finite pitch
// plays as recorded.
float SafePitch(float pitch) { return std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 8.0f) : 1.0f; }
}  // namespace

Mixer::Mixer(int outputRate)
    : outputRate_(outputRate > 0 ? outputRate : 48000),
      // About 5 ms for gain changes, 80 ms for the limiter to let go again.
      gainSmoothing_(1.0f - std::exp(-1.0f / (0.005f * static_cast<float>(outputRate_)))),
      limiterRelease_(std::exp(-1.0f / (0.08f * static_cast<float>(outputRate_)))) {}

bool Mixer::Push(const Command& c) {
    const std::uint32_t tail = tail_.load(std::memory_order_relaxed);
    // Unsigned subtraction gives the fill level even after the counters wrap: tail 3 and head
    // 4294967294 make 5. The acquire pairs with Render's store to head_, so a slot is reused after
    // its command has been read.
    if (tail - head_.load(std::memory_order_acquire) >= kQueue) {
        ++dropped_;
        return false;
    }
    queue_[tail & (kQueue - 1)] = c;
    // Release order makes the filled slot visible before the new tail.
    tail_.store(tail + 1, std::memory_order_release);
    return true;
}

Mixer::VoiceId Mixer::Play(const AudioClip* clip, float gain, float pitch, bool loop) {
    if (!clip || !clip->samples || clip->frames <= 0) return 0;
    const VoiceId id = nextId_;
    if (!Push({Op::Play, loop, id, clip, SafeGain(gain), SafePitch(pitch)})) return 0;
    // The id advances after a successful push, and the wrap from 4294967295 goes to 1, skipping 0.
    nextId_ = nextId_ + 1 == 0 ? 1 : nextId_ + 1;
    return id;
}

void Mixer::Set(VoiceId voice, float gain, float pitch) {
    if (voice != 0) Push({Op::Set, false, voice, nullptr, SafeGain(gain), SafePitch(pitch)});
}

void Mixer::Stop(VoiceId voice) {
    if (voice != 0) Push({Op::Stop, false, voice, nullptr, 0.0f, 1.0f});
}

void Mixer::SetMasterGain(float gain) { Push({Op::Master, false, 0, nullptr, SafeGain(gain), 1.0f}); }

// The command's loop field carries the mute flag.
void Mixer::SetMuted(bool muted) { Push({Op::Mute, muted, 0, nullptr, 0.0f, 1.0f}); }

Mixer::Voice* Mixer::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

// Preference runs from a free voice to a fading one, the oldest one-shot, then the oldest loop.
// The returned voice may still hold its old state, so the caller must overwrite it.
Mixer::Voice& Mixer::Allocate() {
    Voice* oldestOneShot = nullptr;
    Voice* oldest = &voices_[0];
    Voice* fading = nullptr;
    for (Voice& v : voices_) {
        if (v.id == 0) return v;
        if (v.stopping) fading = &v;
        // Loops (the rolling sound) are long-lived and few: a one-shot gives way first.
        if (!v.loop && (!oldestOneShot || v.started < oldestOneShot->started)) oldestOneShot = &v;
        if (v.started < oldest->started) oldest = &v;
    }
    if (fading) return *fading;  // already on its way out
    return oldestOneShot ? *oldestOneShot : *oldest;
}

double Mixer::StepFor(const AudioClip& clip, float pitch) const {
    // A 24000 Hz clip at pitch 1.5 on a 48000 Hz output advances 0.75 clip frames per output
    // frame. A clip without a valid rate counts as being at the output rate.
    return double(pitch) * double(clip.sampleRate > 0 ? clip.sampleRate : outputRate_) / double(outputRate_);
}

void Mixer::Apply(const Command& c) {
    switch (c.op) {
        case Op::Play: {
            Voice& v = Allocate();
            // A taken-over voice starts from silence, like a new one: no click from its old level.
            v = Voice{c.voice, c.clip, 0.0, StepFor(*c.clip, c.pitch), 0.0f, c.gain, c.loop, ++starts_};
            // One-shots start at full level at once: their own envelope shapes the attack.
            if (!c.loop) v.gain = c.gain;
            break;
        }
        case Op::Set:
            // A stopping voice ignores Set: a new target gain would keep it from fading to silence
            // and being freed.
            if (Voice* v = Find(c.voice); v && !v->stopping) {
                v->targetGain = c.gain;
                v->step = StepFor(*v->clip, c.pitch);
            }
            break;
        case Op::Stop:
            if (Voice* v = Find(c.voice)) {
                v->stopping = true;
                v->targetGain = 0.0f;
            }
            break;
        case Op::Master:
            masterTarget_ = c.gain;
            break;
        case Op::Mute:
            muted_ = c.loop;
            break;
    }
}

void Mixer::Render(float* out, int frames, int channels) {
    const std::uint32_t tail = tail_.load(std::memory_order_acquire);
    std::uint32_t head = head_.load(std::memory_order_relaxed);
    for (; head != tail; ++head) Apply(queue_[head & (kQueue - 1)]);
    head_.store(head, std::memory_order_release);
    if (channels <= 0) return;

    float mix[kBlock];
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlock, frames - done);
        std::fill(mix, mix + n, 0.0f);
        for (Voice& v : voices_) {
            if (v.id == 0) continue;
            const float* s = v.clip->samples;
            const int length = v.clip->frames;
            for (int i = 0; i < n; ++i) {
                // Position stays below the clip length between samples, which keeps this index in
                // range. Position 2.25 blends 75% of frame 2 with 25% of frame 3; past the last
                // frame a loop blends towards frame 0 and a one-shot holds its last sample.
                const int at = static_cast<int>(v.position);
                const float frac = static_cast<float>(v.position - at);
                const int next = at + 1 < length ? at + 1 : (v.loop ? 0 : at);
                const float sample = s[at] + (s[next] - s[at]) * frac;
                v.gain += (v.targetGain - v.gain) * gainSmoothing_;
                mix[i] += sample * v.gain;
                // The gain nears zero without reaching it, so a threshold ends the fade; from gain
                // 1 that takes about 46 ms.
                if (v.stopping && v.gain < kSilent) {
                    v = Voice{};
                    break;
                }
                v.position += v.step;
                if (v.position >= length) {
                    if (!v.loop) {
                        v = Voice{};
                        break;
                    }
                    // A step can be longer than a short clip, so one subtraction might not be
                    // enough: position 25 in a 10-frame loop becomes 5.
                    v.position = std::fmod(v.position, double(length));
                }
            }
        }
        // Mute leaves masterTarget_ alone, so unmuting returns to the latest master gain, and both
        // changes are smoothed.
        const float target = muted_ ? 0.0f : masterTarget_;
        float* o = out + std::size_t(done) * std::size_t(channels);
        for (int i = 0; i < n; ++i) {
            master_ += (target - master_) * gainSmoothing_;
            const float x = mix[i] * master_;
            // Peak limiter: the envelope is never below the sample, so x * gain stays within the
            // ceiling; it lets go slowly, so a burst of pops ducks instead of clipping.
            envelope_ = std::max(std::fabs(x), envelope_ * limiterRelease_);
            // A sample of 1.8 is turned down at once by a gain of 0.5, to 0.9.
            limiterGain_ = envelope_ > kCeiling ? kCeiling / envelope_ : 1.0f;
            const float y = x * limiterGain_;
            for (int c = 0; c < channels; ++c) o[i * channels + c] = y;
        }
        done += n;
    }
    int active = 0;
    for (const Voice& v : voices_) active += v.id != 0;
    active_.store(active, std::memory_order_relaxed);
}
