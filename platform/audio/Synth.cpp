/*
 * Render adds each note's wave, shaped by its envelope, into one buffer; the other passes then
 * work on such a buffer in place. MakeLoop shortens the buffer, while LowPass and Normalize keep
 * its length.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Synth {
namespace {
constexpr double kTau = 2.0 * std::numbers::pi;

// The periodic waves take phase in cycles, not radians. Triangle starts at -1 and peaks at phase
// 0.5. Noise ignores phase and advances the caller's state, whose top 24 bits map to -1 up to just
// below 1.
float Shape(Wave wave, double phase, std::uint32_t& noise) {
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(kTau * phase));
        case Wave::Triangle:
            return static_cast<float>(4.0 * std::fabs(phase - std::floor(phase + 0.5)) - 1.0);
        case Wave::Square:
            return phase - std::floor(phase) < 0.5 ? 1.0f : -1.0f;
        case Wave::Noise:
            noise = noise * 1664525u + 1013904223u;
            return static_cast<float>(noise >> 8) / float(1u << 23) - 1.0f;
    }
    return 0.0f;
}
}  // namespace

std::vector<float> Render(std::span<const Note> notes, int sampleRate, std::uint32_t seed) {
    double end = 0.0;
    for (const Note& n : notes) end = std::max(end, double(n.at) + double(std::max(n.seconds, 0.0f)));
    std::vector<float> out(static_cast<std::size_t>(std::ceil(end * sampleRate)), 0.0f);
    // One noise state runs through the whole list, so reordering noise notes changes their
    // samples.
    std::uint32_t noise = seed * 2654435761u + 1u;
    const double fade = 0.005;
    for (const Note& n : notes) {
        const auto first = static_cast<std::size_t>(std::max(0.0, double(n.at) * sampleRate));
        const auto count = static_cast<std::size_t>(std::max(0.0, double(n.seconds) * sampleRate));
        // The logarithm of the pitch ratio makes equal times cover equal intervals: 440 to 880 Hz
        // passes about 622 Hz halfway. Without positive pitches at both ends there is no glide.
        const double glide = n.seconds > 0 && n.startHz > 0 && n.endHz > 0 ? std::log(n.endHz / n.startHz) : 0.0;
        double phase = 0.0;
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
            const double t = double(i) / sampleRate;
            const double hz = double(n.startHz) * std::exp(glide * t / n.seconds);
            double level = n.attack > 0 && t < n.attack ? t / n.attack : 1.0;
            if (n.decay > 0 && t >= n.attack) level *= std::exp(-(t - n.attack) / n.decay);
            const double left = n.seconds - t;
            // This scales whatever level the envelope has reached; a 2 ms note therefore starts at
            // no more than 0.4 of its gain.
            if (left < fade) level *= left / fade;
            out[first + i] += static_cast<float>(level * n.gain) * Shape(n.wave, phase, noise);
            // Adding up phase step by step keeps the wave continuous while the pitch glides.
            phase += hz / sampleRate;
            phase -= std::floor(phase);
        }
    }
    return out;
}

void LowPass(std::vector<float>& samples, float cutoffHz, int sampleRate) {
    // At 1000 Hz and 48000 samples per second, the output moves about 12% of the way to the input
    // per sample.
    const float a = 1.0f - std::exp(-static_cast<float>(kTau) * cutoffHz / static_cast<float>(sampleRate));
    float y = 0.0f;
    for (float& s : samples) s = y += (s - y) * a;
}

void Normalize(std::vector<float>& samples, float peak) {
    float largest = 0.0f;
    for (float s : samples) largest = std::max(largest, std::fabs(s));
    if (largest <= 0.0f) return;
    const float k = peak / largest;
    for (float& s : samples) s *= k;
}

void MakeLoop(std::vector<float>& samples, int fadeFrames) {
    // Half the buffer is the limit, so the removed tail cannot overlap the start it is mixed into.
    const auto fade = static_cast<std::size_t>(std::clamp<long>(fadeFrames, 0, long(samples.size() / 2)));
    if (fade == 0) return;
    const std::size_t body = samples.size() - fade;
    // Equal-power fade: the tail fades out over the start as the start fades in.
    for (std::size_t i = 0; i < fade; ++i) {
        const double x = (double(i) + 0.5) / double(fade);
        const double in = std::sin(0.5 * std::numbers::pi * x), out = std::cos(0.5 * std::numbers::pi * x);
        // With 1000 samples and a fade of 100, sample 0 becomes mostly old sample 900. The
        // shortened loop ends on sample 899, so playback carries on across the wrap.
        samples[i] = static_cast<float>(samples[i] * in + samples[body + i] * out);
    }
    samples.resize(body);
}

}  // namespace Synth
