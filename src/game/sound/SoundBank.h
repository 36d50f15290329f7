#pragma once
#include <utility>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/scenes/Reflection.h"

/// The game's sound effects.
enum class Cue { Pop, Gate, Hole, Peg, Win, Lose, Roll };
template <>
struct EnumNames<Cue> {
    static constexpr std::pair<const char*, Cue> names[] = {
        {"Pop", Cue::Pop}, {"Gate", Cue::Gate}, {"Hole", Cue::Hole}, {"Peg", Cue::Peg},
        {"Win", Cue::Win}, {"Lose", Cue::Lose}, {"Roll", Cue::Roll}};
};

/// The effects, made in code once per run: a ball's pop (a falling blip over a puff of noise),
/// the gate's two-note chime, a score hole's low clunk, a peg's short tick, the win arpeggio,
/// the lose tone falling an octave and more, and the chain's rolling rumble (a seamless loop).
namespace SoundBank {
inline constexpr int kSampleRate = 48000;
inline constexpr int kCues = 7;
/// The cue's clip name ("pop", "gate", ...).
const char* Name(Cue cue);
/// The cue's samples, mono at `sampleRate`; the same every time.
std::vector<float> Make(Cue cue, int sampleRate = kSampleRate);
/// The cue's clip, registered with the audio system on first use.
SoundId Id(Cue cue);
}  // namespace SoundBank
