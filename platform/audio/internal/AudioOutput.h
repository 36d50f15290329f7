#pragma once
#ifndef BALLCHAIN_ENGINE_INTERNALS
#error \
    "platform/audio/internal/AudioOutput.h is internal to the engine: only platform/ code, its tests and benchmarks may include it; game code uses platform/audio/Audio.h"
#endif
// Engine-internal: where audio backends plug the mixer in, and the hook tests listen on.
#include <functional>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/Mixer.h"

namespace AudioOutput {
/// Makes the mixer for an output of `sampleRate` frames per second; from now on Audio's calls
/// reach it. Call before the device starts pulling frames; returns the mixer to render from.
Mixer& Attach(int sampleRate);
/// Drops the mixer; call once the device no longer calls Render.
void Detach();
/// The attached mixer, or null.
Mixer* mixer();

/// Starts the run muted whatever the player's stored choice, with no device open yet (--mute).
/// The first Audio::SetMuted(false) then calls `openDevice` once, before it unmutes, so the
/// sound the player asks for has somewhere to play. Empty `openDevice`: nothing to open (a
/// screenshot or --audio-wav run).
void StartMuted(std::function<void()> openDevice);
/// Forgets a device open that StartMuted put off, unused (the device's owner is going).
void DropPendingOpen();

/// What the game asked of the audio system, reported as it happens (with or without a mixer).
struct Call {
    enum Kind { Play, Loop, Set, Stop } kind;
    std::string clip;  // the clip's name ("" for Set and Stop)
    VoiceId voice;
    float gain, pitch;
};
/// Reports every call to `listener` (empty: none). Tests record with it.
void SetListener(std::function<void(const Call&)> listener);
}  // namespace AudioOutput
