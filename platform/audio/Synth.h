#pragma once
#include <cstdint>
#include <span>
#include <vector>

/// Building blocks for sounds made in code: notes with a pitch glide and an envelope, summed
/// into one mono buffer, and a few passes over a finished buffer. Pure functions: the same
/// input (and seed) gives the same samples.
namespace Synth {

enum class Wave { Sine, Triangle, Square, Noise };

/// One sound event inside a buffer.
struct Note {
    Wave wave = Wave::Sine;
    float startHz = 440.0f;  // pitch at the start; glides exponentially to endHz
    float endHz = 440.0f;
    float at = 0.0f;        // seconds from the start of the buffer
    float seconds = 0.1f;   // length; the last 5 ms fade to zero so nothing clicks
    float attack = 0.002f;  // seconds of the linear rise
    float decay = 0.1f;     // seconds for the level to fall to 1/e after the attack (0: holds)
    float gain = 1.0f;
};

/// Sums `notes` into a buffer just long enough for the last of them. `seed` drives the noise.
std::vector<float> Render(std::span<const Note> notes, int sampleRate, std::uint32_t seed = 1);
/// One-pole low-pass at `cutoffHz`, in place.
void LowPass(std::vector<float>& samples, float cutoffHz, int sampleRate);
/// Scales the buffer so its largest sample is `peak` (a silent buffer stays silent).
void Normalize(std::vector<float>& samples, float peak);
/// Makes the buffer loop without a seam: its last `fadeFrames` are cross-faded into its start
/// and removed, so the end runs on into the beginning.
void MakeLoop(std::vector<float>& samples, int fadeFrames);

}  // namespace Synth
