#pragma once
#include <cstdint>
#include <string>
#include <vector>

/// A clip registered with the audio system (-1: none).
using SoundId = int;
/// A playing voice (0: none). Ids are never reused within a run, so a stale id does nothing.
using VoiceId = std::uint32_t;

/// The game's way to sound: clips made once (see Synth) and played as one-shots or loops
/// through the software mixer. Without an audio device (headless runs, --mute, a machine with
/// no sound card) every call still works and nothing is heard. Main thread only.
class Audio {
public:
    /// Registers a mono clip of `sampleRate` frames per second under `name` and keeps it for
    /// the rest of the run. A name registered before keeps its first clip and returns its id.
    /// A clip with a sample that is not a finite number, or a rate of 0 or less, is refused
    /// with an error in the log: -1.
    static SoundId AddClip(const std::string& name, std::vector<float> samples, int sampleRate);
    /// The clip registered under `name`, or -1.
    static SoundId Find(const std::string& name);
    /// The clip's name ("" for an unknown id).
    static const std::string& ClipName(SoundId clip);
    /// The clip's length in seconds (0 for an unknown id).
    static double ClipSeconds(SoundId clip);

    /// Plays `clip` once at `gain` (linear, 0..4) and `pitch` (playback rate, 1 = as made).
    /// Returns the voice, or 0 when nothing plays it (no device, an unknown clip).
    static VoiceId Play(SoundId clip, float gain = 1.0f, float pitch = 1.0f);
    /// Plays `clip` over and over until stopped.
    static VoiceId PlayLoop(SoundId clip, float gain = 1.0f, float pitch = 1.0f);
    /// Changes a voice's gain and pitch; the gain glides there over a few milliseconds.
    static void Set(VoiceId voice, float gain, float pitch);
    static void Stop(VoiceId voice);

    /// Silences everything (or brings it back) without stopping the voices. Bringing sound back
    /// in a run that started muted first opens the device that run put off (--mute).
    static void SetMuted(bool muted);
    static bool muted();
    /// Whether the run started muted (--mute) and nothing has brought sound back since: the
    /// player's stored choice leaves such a run muted.
    static bool startedMuted();
    /// Whether a device (or the --audio-wav recorder) takes the mix: false when nothing is heard.
    static bool hasOutput();
};
