// The window's audio device: --mute opens none, and a machine without one plays on silently.
#include <gtest/gtest.h>

#include <filesystem>

#include "ProgramRun.h"
#include "support/TempDir.h"

// Each case runs the program for ten frames with its own arguments and environment, and must exit
// with 0 and print its own text about sound.
TEST(SoundDevice, MuteOpensNoneAndAMissingDeviceIsOneWarningNotAFailure) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir;
    const std::string assets = (std::filesystem::path(BALLCHAIN_FIXTURE_DIR) / "desktop").string();
    struct Case {
        std::vector<std::string> args, env;
        std::string says;
    } cases[] = {
        {{"--mute"}, {}, "sound: off (--mute)"},
        {{}, {"SDL_AUDIODRIVER=no-such-driver"}, "the game plays on without sound"},
        {{"--audio-wav", (dir / "w.wav").string()}, {}, "sound: rendered to"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--assets", assets, "--data-dir", (dir / "data").string(), "--frames", "10"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramResult run = RunProgram(args, true, c.env);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // The second search starts one past the first hit, so it finds a repeat. With no hit at
        // all, npos + 1 wraps to 0 and the search again ends in npos, so this check alone does not
        // demand a line.
        EXPECT_EQ(run.output.find("sound: ", run.output.find("sound: ") + 1), std::string::npos)
            << "one line about sound: " << run.output;
    }
    // Only the last case names this file.
    EXPECT_TRUE(std::filesystem::exists(dir / "w.wav"));
}
