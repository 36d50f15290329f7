/*
 * Keeps the registered clips and passes play, set, stop and mute calls to a mixer when one is
 * attached and to a listener when one is set. AudioOutput, the device side, attaches and detaches
 * that mixer and can leave a device opening pending for SetMuted to run. Everything lives in the
 * one State behind S(), and clips outlast any mixer.
 */
#include "platform/audio/Audio.h"

#include <cmath>
#include <deque>
#include <memory>
#include <utility>

#include "platform/Log.h"

#include "platform/audio/internal/AudioOutput.h"

namespace {
// The view points into this clip's own samples, so the samples must not be changed or resized once
// it is set.
struct Clip {
    std::string name;
    std::vector<float> samples;
    AudioClip view;
};

// Members are destroyed in reverse order, so the mixer goes before the clips it points into.
struct State {
    std::deque<Clip> clips;  // a deque: clips never move, the mixer points into them
    std::unique_ptr<Mixer> mixer;
    std::function<void(const AudioOutput::Call&)> listener;
    bool muted = false;
    bool startedMuted = false;
    std::function<void()> openOnUnmute;  // the device a run started muted put off
    VoiceId nextFakeVoice = 1;           // ids handed out while no mixer listens, for the listener
};

State& S() {
    static State s;
    return s;
}

const Clip* ClipAt(SoundId id) {
    const State& s = S();
    // The sign is tested first, because -1 cast to an unsigned size would become a huge index.
    return id >= 0 && std::size_t(id) < s.clips.size() ? &s.clips[std::size_t(id)] : nullptr;
}

VoiceId Start(SoundId id, float gain, float pitch, bool loop) {
    State& s = S();
    const Clip* clip = ClipAt(id);
    if (!clip) return 0;
    // Without a mixer the voice stays 0, unless a listener is set: then it gets a made-up id, so
    // it can match later Set and Stop calls to this start. An unknown clip returned earlier, and
    // the listener hears nothing of it.
    VoiceId voice = s.mixer ? s.mixer->Play(&clip->view, gain, pitch, loop) : 0;
    if (s.listener) {
        if (!s.mixer) voice = s.nextFakeVoice++;
        s.listener({loop ? AudioOutput::Call::Loop : AudioOutput::Call::Play, clip->name, voice, gain, pitch});
    }
    return voice;
}
}  // namespace

SoundId Audio::AddClip(const std::string& name, std::vector<float> samples, int sampleRate) {
    // A known name wins before any check, so samples passed with it are dropped unexamined.
    if (const SoundId known = Find(name); known >= 0) return known;
    // One bad sample would stay in the limiter's memory and silence the whole mix.
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (!std::isfinite(samples[i])) {
            Log::Error("audio clip '" + name + "' refused: sample " + std::to_string(i) + " is not a finite number");
            return -1;
        }
    if (sampleRate <= 0) {
        Log::Error("audio clip '" + name + "' refused: its sample rate " + std::to_string(sampleRate) +
                   " is not a number of frames per second");
        return -1;
    }
    State& s = S();
    Clip& c = s.clips.emplace_back(Clip{name, std::move(samples), {}});
    // Built from the stored vector, since the parameter has been moved from by now.
    c.view = AudioClip{c.samples.data(), static_cast<int>(c.samples.size()), sampleRate};
    // The id is the clip's position in the deque; removing or reordering clips would break ids
    // already handed out.
    return static_cast<SoundId>(s.clips.size() - 1);
}

SoundId Audio::Find(const std::string& name) {
    const State& s = S();
    for (std::size_t i = 0; i < s.clips.size(); ++i)
        if (s.clips[i].name == name) return static_cast<SoundId>(i);
    return -1;
}

const std::string& Audio::ClipName(SoundId clip) {
    // The result is a reference, so the empty name has to outlive the call.
    static const std::string none;
    const Clip* c = ClipAt(clip);
    return c ? c->name : none;
}

double Audio::ClipSeconds(SoundId clip) {
    const Clip* c = ClipAt(clip);
    // 22050 frames at a rate of 44100 give 0.5 seconds; AddClip refuses rates of 0 or less, so the
    // division is sound.
    return c ? double(c->view.frames) / c->view.sampleRate : 0.0;
}

VoiceId Audio::Play(SoundId clip, float gain, float pitch) { return Start(clip, gain, pitch, false); }
VoiceId Audio::PlayLoop(SoundId clip, float gain, float pitch) { return Start(clip, gain, pitch, true); }

void Audio::Set(VoiceId voice, float gain, float pitch) {
    State& s = S();
    // Voice 0 is what a failed Play returns, so callers may pass it on unchecked, and the listener
    // is not told either.
    if (voice == 0) return;
    if (s.mixer) s.mixer->Set(voice, gain, pitch);
    if (s.listener) s.listener({AudioOutput::Call::Set, "", voice, gain, pitch});
}

void Audio::Stop(VoiceId voice) {
    State& s = S();
    if (voice == 0) return;
    if (s.mixer) s.mixer->Stop(voice);
    if (s.listener) s.listener({AudioOutput::Call::Stop, "", voice, 0.0f, 1.0f});
}

void Audio::SetMuted(bool muted) {
    State& s = S();
    // Only the first unmute of a run started muted comes here. The flags change before the device
    // opens, because Attach copies the muted flag into its new mixer; muting again leaves the
    // pending opening in place.
    if (!muted && s.startedMuted) {
        s.startedMuted = false;
        s.muted = false;  // the mixer the device attaches takes it up
        // Taken out before the call: opening reaches this state again (Attach).
        if (std::function<void()> open = std::exchange(s.openOnUnmute, nullptr)) open();
    }
    s.muted = muted;
    if (s.mixer) s.mixer->SetMuted(muted);
}

bool Audio::muted() { return S().muted; }
bool Audio::startedMuted() { return S().startedMuted; }
bool Audio::hasOutput() { return S().mixer != nullptr; }

// Replaces any earlier mixer, so a reference returned before is dead after this call. The current
// mute choice is carried over to the new one.
Mixer& AudioOutput::Attach(int sampleRate) {
    State& s = S();
    s.mixer = std::make_unique<Mixer>(sampleRate);
    s.mixer->SetMuted(s.muted);
    return *s.mixer;
}

void AudioOutput::Detach() { S().mixer.reset(); }

void AudioOutput::StartMuted(std::function<void()> openDevice) {
    State& s = S();
    s.startedMuted = true;
    s.openOnUnmute = std::move(openDevice);
    s.muted = true;
    if (s.mixer) s.mixer->SetMuted(true);
}

// The run still counts as started muted; a later unmute clears that flag but opens no device.
void AudioOutput::DropPendingOpen() { S().openOnUnmute = nullptr; }
Mixer* AudioOutput::mixer() { return S().mixer.get(); }
void AudioOutput::SetListener(std::function<void(const Call&)> listener) { S().listener = std::move(listener); }
