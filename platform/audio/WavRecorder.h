#pragma once
#include <filesystem>
#include <string>

/// Renders the mix in step with the game instead of a device (--audio-wav FILE): every frame
/// adds that frame's real time of mono samples, and the run's end writes them as a 16-bit PCM
/// WAV file. The same run gives the same file.
namespace WavRecorder {
/// Attaches a mixer of `sampleRate` and starts collecting.
void Start(const std::filesystem::path& path, int sampleRate = 48000);
/// Renders `seconds` more of the mix (nothing when not recording).
void Advance(double seconds);
/// Writes the file crash-safely and detaches the mixer. Returns false with `error` set when the
/// file cannot be written; true when it was written or nothing was being recorded.
bool Finish(std::string& error);
bool recording();
}  // namespace WavRecorder
