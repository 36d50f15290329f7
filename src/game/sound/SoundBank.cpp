/*
 * Builds the sound effects as float samples and hands them to the audio system. Each recipe lists
 * notes, renders them, filters some of them and scales the result to its own level. Make picks the
 * recipe for a cue, and Id registers the whole set on its first call, then answers from a table
 * indexed by the cue's value.
 */
#include "sound/SoundBank.h"

#include <array>

#include "platform/audio/Synth.h"

namespace {
using Synth::Note;
using Synth::Wave;

std::vector<float> Pop(int rate) {
    const Note notes[] = {{Wave::Sine, 950, 260, 0.0f, 0.09f, 0.001f, 0.025f, 0.8f},
                          {Wave::Noise, 1, 1, 0.0f, 0.04f, 0.0005f, 0.008f, 0.5f}};
    std::vector<float> s = Synth::Render(notes, rate, 11);
    // Filtering takes level away, so it comes before Normalize; the other way round the clip would
    // end up quieter than asked.
    Synth::LowPass(s, 5000, rate);
    Synth::Normalize(s, 0.55f);
    return s;
}

// The second bell enters at 0.09 s while the first, 0.45 s long, still sounds, so the two overlap.
std::vector<float> Gate(int rate) {
    // Two bell-like notes a fourth apart, each with a quiet octave above.
    const Note notes[] = {{Wave::Sine, 1318.5f, 1318.5f, 0.0f, 0.45f, 0.003f, 0.14f, 0.6f},
                          {Wave::Sine, 2637.0f, 2637.0f, 0.0f, 0.25f, 0.002f, 0.05f, 0.15f},
                          {Wave::Sine, 1760.0f, 1760.0f, 0.09f, 0.55f, 0.003f, 0.18f, 0.6f},
                          {Wave::Sine, 3520.0f, 3520.0f, 0.09f, 0.3f, 0.002f, 0.06f, 0.15f}};
    std::vector<float> s = Synth::Render(notes, rate);
    Synth::Normalize(s, 0.6f);
    return s;
}

std::vector<float> Hole(int rate) {
    const Note notes[] = {{Wave::Sine, 190, 80, 0.0f, 0.22f, 0.002f, 0.07f, 1.0f},
                          {Wave::Triangle, 380, 160, 0.0f, 0.08f, 0.001f, 0.02f, 0.35f},
                          {Wave::Noise, 1, 1, 0.0f, 0.06f, 0.001f, 0.015f, 0.6f}};
    std::vector<float> s = Synth::Render(notes, rate, 23);
    Synth::LowPass(s, 1400, rate);
    Synth::Normalize(s, 0.8f);
    return s;
}

std::vector<float> Peg(int rate) {
    const Note notes[] = {{Wave::Triangle, 2300, 2100, 0.0f, 0.045f, 0.0005f, 0.009f, 0.8f},
                          {Wave::Sine, 4600, 4200, 0.0f, 0.02f, 0.0005f, 0.004f, 0.3f}};
    std::vector<float> s = Synth::Render(notes, rate);
    Synth::Normalize(s, 0.45f);
    return s;
}

std::vector<float> Win(int rate) {
    // C5 E5 G5 rising, then C6 held; a triangle an octave below gives it body.
    const float hz[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    std::vector<Note> notes;
    for (int i = 0; i < 4; ++i) {
        // Starts fall at 0, 0.11, 0.22 and 0.33 s. The first three notes last 0.22 s and so
        // overlap the next one; the held last note ends at 0.33 + 0.7 = 1.03 s.
        const float at = 0.11f * static_cast<float>(i);
        const float length = i == 3 ? 0.7f : 0.22f;
        notes.push_back({Wave::Sine, hz[i], hz[i], at, length, 0.004f, i == 3 ? 0.3f : 0.09f, 0.55f});
        notes.push_back({Wave::Triangle, hz[i] / 2, hz[i] / 2, at, length, 0.004f, i == 3 ? 0.25f : 0.07f, 0.25f});
    }
    std::vector<float> s = Synth::Render(notes, rate);
    Synth::Normalize(s, 0.7f);
    return s;
}

std::vector<float> Lose(int rate) {
    // Both tones fall by the same ratio (440 to 98, 220 to 49), so they start and end an octave
    // apart.
    const Note notes[] = {{Wave::Triangle, 440, 98, 0.0f, 0.95f, 0.01f, 0.6f, 0.8f},
                          {Wave::Square, 220, 49, 0.0f, 0.95f, 0.01f, 0.45f, 0.15f}};
    std::vector<float> s = Synth::Render(notes, rate);
    Synth::LowPass(s, 1800, rate);
    Synth::Normalize(s, 0.65f);
    return s;
}

std::vector<float> Roll(int rate) {
    // Low rumble: noise through two low-passes, with a slow flutter of whole cycles so the
    // loop's seam falls at the same phase.
    const float seconds = 1.2f;
    // The extra 0.1 s matches the length passed to MakeLoop below, 4800 samples at a rate of
    // 48000; change the two together.
    const Note noise[] = {{Wave::Noise, 1, 1, 0.0f, seconds + 0.1f, 0.0f, 0.0f, 1.0f}};
    std::vector<float> s = Synth::Render(noise, rate, 37);
    Synth::LowPass(s, 420, rate);
    Synth::LowPass(s, 420, rate);
    Synth::MakeLoop(s, static_cast<int>(0.1f * static_cast<float>(rate)));
    // 12.5 Hz over 1.2 s is exactly 15 cycles. A new rate or length must keep that product whole,
    // or the level jumps at the seam.
    const Note flutter[] = {{Wave::Sine, 12.5f, 12.5f, 0.0f, seconds, 0.0f, 0.0f, 1.0f}};
    const std::vector<float> f = Synth::Render(flutter, rate);
    // A flutter value from -1 to 1 scales the noise by 0.6 to 1.0. Both sizes are checked because
    // the buffers are made in different ways and may differ in length.
    for (std::size_t i = 0; i < s.size() && i < f.size(); ++i) s[i] *= 0.8f + 0.2f * f[i];
    Synth::Normalize(s, 0.5f);
    return s;
}
}  // namespace

namespace SoundBank {
const char* Name(Cue cue) {
    // Without a default case, a compiler that checks enum switches can point out a cue that was
    // forgotten. The return after the switch serves values outside the enum.
    switch (cue) {
        case Cue::Pop:
            return "pop";
        case Cue::Gate:
            return "gate";
        case Cue::Hole:
            return "hole";
        case Cue::Peg:
            return "peg";
        case Cue::Win:
            return "win";
        case Cue::Lose:
            return "lose";
        case Cue::Roll:
            return "roll";
    }
    return "?";
}

std::vector<float> Make(Cue cue, int sampleRate) {
    switch (cue) {
        case Cue::Pop:
            return Pop(sampleRate);
        case Cue::Gate:
            return Gate(sampleRate);
        case Cue::Hole:
            return Hole(sampleRate);
        case Cue::Peg:
            return Peg(sampleRate);
        case Cue::Win:
            return Win(sampleRate);
        case Cue::Lose:
            return Lose(sampleRate);
        case Cue::Roll:
            return Roll(sampleRate);
    }
    return {};
}

SoundId Id(Cue cue) {
    // The static initializer runs once, so the first request for any cue renders and registers
    // them all, and later calls are only a lookup. The table relies on the enum counting from 0
    // without gaps: a cue added without raising kCues would index past its end.
    static std::array<SoundId, kCues> ids = [] {
        std::array<SoundId, kCues> made{};
        for (int i = 0; i < kCues; ++i) {
            const Cue c = static_cast<Cue>(i);
            made[std::size_t(i)] = Audio::AddClip(Name(c), Make(c, kSampleRate), kSampleRate);
        }
        return made;
    }();
    return ids[static_cast<std::size_t>(cue)];
}
}  // namespace SoundBank
