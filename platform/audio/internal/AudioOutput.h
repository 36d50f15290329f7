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
