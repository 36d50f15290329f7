// The window's audio device: --mute opens none, and a machine without one plays on silently.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ProgramRun.h"
#include "support/TempDir.h"

TEST(SoundDevice, MuteOpensNoneAndAMissingDeviceIsOneWarningNotAFailure) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir;
    const std::string assets = (std::filesystem::path(BALLCHAIN_FIXTURE_DIR) / "desktop").string();
    struct Case {
        std::vector<std::string> args, env;
        std::string says;
    } cases[] = {
        {{"--mute"}, {}, "sound: off (--mute)"},
        {{}, {"SDL_AUDIODRIVER=no-such-driver"}, "; playing silent"},
        {{"--audio-wav", (dir / "w.wav").string()}, {}, "sound: rendered to"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--assets", assets, "--data-dir", (dir / "data").string(), "--frames", "10"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramResult run = RunProgram(args, true, c.env);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("sound: ", run.output.find("sound: ") + 1), std::string::npos)
            << "one line about sound: " << run.output;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "w.wav"));
}

// A machine with no sound output says so in one line, and no sound library adds lines of its own.
TEST(SoundDevice, NoSoundOutputIsOneLineAndNoLibraryNoise) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    if (std::filesystem::exists("/dev/snd") || std::filesystem::exists("/dev/dsp") || std::getenv("PULSE_SERVER"))
        GTEST_SKIP() << "this machine has a sound device";
    TempDir dir;
    const std::string home = dir.path().string();  // no sound server's socket, no ALSA set-up
    const ProgramResult run =
        RunProgram({"--assets", BALLCHAIN_ASSET_DIR, "--data-dir", (dir / "data").string(), "--frames", "10"}, true,
                   {"XDG_RUNTIME_DIR=" + home, "HOME=" + home});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("sound: no sound device; playing silent"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("ALSA"), std::string::npos) << run.output;
}

// --mute puts the device off, and the settings menu's note button opens it when it turns
// sound on; a screenshot run taking the same taps turns sound on but opens none.
TEST(SoundDevice, UnderMuteTheNoteButtonOpensTheDevice) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir;
    // The gear, then the note below it, on a 270x480 window (pixels from the bottom left).
    // The window's run goes by the real clock: the taps come again, in case the level was not
    // up yet; once open, the device stays open whatever later taps do.
    const auto taps = [&](const std::string& name, std::initializer_list<double> at) {
        const std::filesystem::path file = dir / name;
        std::ofstream out(file);
        for (const double t : at) out << "tap " << t << " 23 456\ntap " << t + 0.5 << " 23 409\n";
        return file.string();
    };
    struct Case {
        std::vector<std::string> args;
        bool opens;
    } cases[] = {
        {{"--input", taps("live.txt", {4, 8, 12}), "--seconds", "14"}, true},
        {{"--input", taps("shot.txt", {3}), "--frames", "240", "--screenshot", (dir / "shot.png").string()}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opens ? "window" : "screenshot");
        std::vector<std::string> args = {
            "--assets", BALLCHAIN_ASSET_DIR, "--data-dir", (dir / "data").string(), "--level", "4", "--mute", "--size",
            "270x480"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramResult run = RunProgram(args, true, {"SDL_AUDIODRIVER=dummy"});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("sound: off (--mute)"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("channels (dummy)") != std::string::npos, c.opens) << run.output;
    }
}
