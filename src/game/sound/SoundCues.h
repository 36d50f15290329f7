#pragma once
#include "platform/audio/Audio.h"
#include "sound/SoundBank.h"

/// Where the game's components sound their cues. Repeats are thinned: a cue heard again sooner
/// than its shortest gap is dropped, and a quick run of the same cue gets quieter the denser it
/// is, so fifty balls popping at once are a burst of a few pops, never fifty at full level.
/// Pops and peg ticks vary their pitch a little; the variation has a generator of its own, so
/// sound never changes the game's random sequence. The player's mute choice is read from the
/// preference store on first use, except in a run started muted (--mute), which stays muted
/// until the player unmutes it.
namespace SoundCues {
/// The preference key of the mute choice (1: muted).
inline constexpr const char* kMutedKey = "SoundMuted";
/// Plays `cue` once at `gain` (before thinning). Returns the voice, or 0 when it was thinned
/// away or nothing plays sound.
VoiceId Play(Cue cue, float gain = 1.0f);
/// Mutes or unmutes all sound and stores the choice.
void SetMuted(bool muted);
bool muted();
/// Forgets the thinning state (a new run; tests).
void Reset();
}  // namespace SoundCues
