/*
 * One static Recording holds the state between calls: Start attaches a mixer, Advance appends its
 * output, and Finish detaches it and turns the samples into a WAV file. Samples stay in memory
 * until Finish, so memory use grows with the length of the run.
 */
#include "platform/audio/WavRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/internal/AudioOutput.h"
#include "platform/files/Files.h"

namespace {
struct Recording {
    bool on = false;
    std::filesystem::path path;
    int rate = 48000;
    double owed = 0.0;  // frames due but not yet rendered (fractions carry to the next frame)
    std::vector<float> samples;
};
Recording& R() {
    static Recording r;
    return r;
}

// WAV stores the low byte first; shifting gives that order on any host.
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}
}  // namespace

void WavRecorder::Start(const std::filesystem::path& path, int sampleRate) {
    Recording& r = R();
    // Starting again discards samples not yet written.
    r = Recording{true, path, sampleRate, 0.0, {}};
    AudioOutput::Attach(sampleRate);
}

void WavRecorder::Advance(double seconds) {
    Recording& r = R();
    Mixer* mixer = AudioOutput::mixer();
    // The negated test turns away NaN as well as zero and negative times.
    if (!r.on || !mixer || !(seconds > 0)) return;
    r.owed += seconds * r.rate;
    // At 44100 Hz, 1/144 s is 306.25 frames: 306 are rendered now and the quarter is carried over.
    const auto frames = static_cast<std::size_t>(r.owed);
    r.owed -= double(frames);
    const std::size_t at = r.samples.size();
    r.samples.resize(at + frames);
    mixer->Render(r.samples.data() + at, static_cast<int>(frames), 1);
}

bool WavRecorder::Finish(std::string& error) {
    Recording& r = R();
    if (!r.on) return true;
    // Cleared before the write, so a failed write is not retried by another Finish.
    r.on = false;
    AudioOutput::Detach();
    const auto bytes = static_cast<std::uint32_t>(r.samples.size() * 2);
    std::string out;
    out.reserve(44 + bytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes plus data, less 8.
    Put32(out, 36 + bytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(r.rate));
    Put32(out, static_cast<std::uint32_t>(r.rate * 2));
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, bytes);
    for (float s : r.samples) {
        // Scaling by 32767 on both sides keeps +1 within 16 bits; 0.5 becomes 16384.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    // Swapping with an empty vector releases the memory, which clear need not do.
    std::vector<float>().swap(r.samples);
    try {
        Files::WriteAtomically(r.path, out);
    } catch (const FileError& e) {
        error = std::string("--audio-wav: ") + e.what();
        return false;
    }
    return true;
}

bool WavRecorder::recording() { return R().on; }
