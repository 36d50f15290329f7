// The sound of a real level run, rendered to a WAV by the program and measured: its length,
// its bounds, the roll under play and the effects at the times of their events.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "support/Command.h"
#include "support/FirstLevels.h"
#include "support/TempDir.h"

namespace {
CommandResult Ballchain(const std::string& args) {
    // Error output is folded into the captured text, so failed checks can print it and the test of
    // the refused file can search it.
    return RunCommand(std::string(BALLCHAIN_BINARY_DIR) + "/src/ballchain " + args + " 2>&1");
}

struct Wav {
    // Filled in from the header. A non-empty `error` means that the other fields must not be
    // relied on.
    int rate = 0, channels = 0, bits = 0;
    std::vector<float> samples;
    std::string error;
};
Wav ReadWav(const std::filesystem::path& file) {
    Wav w;
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration. A file that could not be opened gives an empty string, which the length check
    // below turns into an error.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](std::size_t at) {
        // WAV numbers are little-endian. Each byte goes through uint8_t first, because a char may
        // be signed and 0x80 would otherwise spread its sign over the higher bits. A rate of 48000
        // is stored as 80 BB 00 00: 128 + 187 * 256.
        return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 | std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
    };
    auto u16 = [&](std::size_t at) {
        return std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8);
    };
    // Accepts only the simplest layout, with the data chunk right after a 16-byte format chunk, so
    // every offset below is fixed. The length is tested first, which keeps all header reads inside
    // the file.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 8, "WAVEfmt ") ||
        bytes.compare(36, 4, "data")) {
        w.error = "not a plain PCM WAV file";
        return w;
    }
    // The RIFF size leaves out its own first 8 bytes and the data size leaves out the 44-byte
    // header. One second of 16-bit mono at 48000 is 96000 bytes of data in a file of 96044, with a
    // RIFF size of 96036.
    if (u32(4) != bytes.size() - 8 || u32(40) != bytes.size() - 44) {
        w.error = "sizes in the header do not match the file";
        return w;
    }
    w.channels = u16(22);
    w.rate = static_cast<int>(u32(24));
    w.bits = u16(34);
    // Takes two bytes per sample and does not separate channels, so the samples mean what callers
    // expect only for 16-bit mono, which the level test checks.
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2)
        w.samples.push_back(static_cast<float>(static_cast<std::int16_t>(u16(at))) / 32767.0f);
    return w;
}

struct Window {
    float peak = 0, rms = 0;
};
Window Measure(const Wav& w, double from, double seconds) {
    Window m;
    const auto a = static_cast<std::size_t>(std::max(0.0, from * w.rate));
    // The end is cut to the file's length, and a start past it leaves the loop nothing to do. From
    // 2 s for 0.5 s at 48000 covers samples 96000 to 119999.
    const auto b = std::min(w.samples.size(), static_cast<std::size_t>((from + seconds) * w.rate));
    double sum = 0;
    for (std::size_t i = a; i < b; ++i) {
        m.peak = std::max(m.peak, std::fabs(w.samples[i]));
        sum += double(w.samples[i]) * w.samples[i];
    }
    // An empty window reports silence and avoids a division by zero.
    m.rms = b > a ? static_cast<float>(std::sqrt(sum / double(b - a))) : 0.0f;
    return m;
}
// The power of `samples` at `hz` (Goertzel).
double Power(const std::vector<float>& samples, int rate, double hz) {
    // Twice the cosine of the angle the tone turns through in one sample; it is the only place
    // where the frequency enters.
    const double k = 2.0 * std::cos(2.0 * 3.14159265358979 * hz / rate);
    double a = 0, b = 0;
    for (float x : samples) {
        const double next = x + k * a - b;
        b = a;
        a = next;
    }
    // Squared magnitude from the last two states. It is not divided by the sample count, so only
    // results over equally long stretches can be compared.
    return a * a + b * b - k * a * b;
}
}  // namespace

TEST(LevelSound, ARunsMixIsAsLongAsTheRunBoundedAndCarriesItsEvents) {
    TempDir dir;
    const double seconds = 45;
    // The bare rig level first (tests/fixtures/levels): nothing on its track for the first seconds.
    const FirstLevels levels;
    const CommandResult run =
        Ballchain("--headless --level 1 --autoplay smart --seed 3 --seconds 45 --quiet --assets " +
                  levels.assets().string() + " --data-dir " + (dir / "data").string() + " --trace " +
                  (dir / "t.jsonl").string() + " --audio-wav " + (dir / "run.wav").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Wav wav = ReadWav(dir / "run.wav");
    ASSERT_TRUE(wav.error.empty()) << wav.error;
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.rate, 48000);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_NEAR(double(wav.samples.size()) / wav.rate, seconds, 0.02);
    // The small allowance covers rounding to 16 bits, where one step is about 0.00003.
    EXPECT_LE(Measure(wav, 0, seconds).peak, Mixer::kCeiling + 1e-4f);

    // The trace says when the level began and when its first effects were due.
    double levelStart = -1, firstEffect = -1, playEnded = -1;
    std::string effect;
    std::ifstream trace(dir / "t.jsonl");
    // The negative start values mean "not seen yet", so each time is taken from the first matching
    // line and later ones are passed over.
    for (std::string line; std::getline(trace, line);) {
        const auto j = nlohmann::json::parse(line);
        const std::string name = j.value("name", "");
        if (levelStart < 0 && name == "OnSceneStart") levelStart = j["time"];
        // OnGameOver counts as the end of play but not as an effect, so the end can come before
        // the first effect.
        if (playEnded < 0 && (name == "OnGameOver" || name == "OnWin" || name == "OnLose")) playEnded = j["time"];
        if (firstEffect < 0 &&
            (name == "OnBallDeath" || name == "OnBallAugment" || name == "OnLose" || name == "OnWin")) {
            firstEffect = j["time"];
            effect = name;
        }
    }
    ASSERT_GE(levelStart, 0);
    EXPECT_LT(Measure(wav, 0, levelStart - 0.1).peak, 1e-3f) << "the logo and loading scenes are silent";
    ASSERT_GE(firstEffect, levelStart + 1.0) << "the level has no event that sounds after its first second";
    // The second before the first effect (or the end of play, which stops the roll) holds only
    // the roll: a low rumble under the effects.
    const double quietEnd = playEnded > 0 ? std::min(firstEffect, playEnded) : firstEffect;
    // Guarantees a usable window: `before` is then at least 1 s ahead of quietEnd, which leaves
    // 0.9 s or more to measure.
    ASSERT_GE(quietEnd, levelStart + 1.5);
    // Skips the level's first half second and stops 0.1 s short of the effect. With a start at 3
    // and an effect at 10, the window runs from 8.9 to 9.9.
    const double before = std::max(levelStart + 0.5, quietEnd - 1.1);
    const Window rolling = Measure(wav, before, quietEnd - 0.1 - before);
    EXPECT_GT(rolling.rms, 0.005f) << "the chain rolls";
    EXPECT_LT(rolling.peak, 0.3f) << "under the effects";
    // A quarter of a second, 12000 samples at 48000, taken from the start of the quiet window and
    // so well inside it.
    const auto from = static_cast<std::size_t>(before * wav.rate);
    const std::vector<float> roll(wav.samples.begin() + std::ptrdiff_t(from),
                                  wav.samples.begin() + std::ptrdiff_t(from + wav.rate / 4));
    EXPECT_GT(Power(roll, wav.rate, 150), 20 * Power(roll, wav.rate, 3000)) << "a rumble, not a hiss";
    // Compared with the roll's own peak, so the effect must stand out from the rumble within 0.1 s
    // of its event.
    EXPECT_GT(Measure(wav, firstEffect, 0.1).peak, rolling.peak * 1.5f) << effect << " at " << firstEffect;
}

TEST(LevelSound, AWavFileThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    TempDir dir;
    const CommandResult run = Ballchain("--headless --seconds 1 --data-dir " + (dir / "data").string() +
                                        " --audio-wav " + (dir / "no/such/folder/a.wav").string());
    EXPECT_NE(run.exitCode, 0);
    // The exit code alone could come from some other failure, so the message must name the option
    // and the reason.
    EXPECT_NE(run.output.find("--audio-wav: no folder"), std::string::npos) << run.output;
}
