// The cut between two scenes is a short fade from the old scene's last frame.
#include "platform/gl/SceneFade.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "ProgramRun.h"
#include "support/TempDir.h"

TEST(SceneFade, TheOldFrameShowsFullyAtTheCutThenLessAndIsGoneByAThirdOfASecond) {
    struct Case {
        double elapsed;
        float low, high;
    };
    const Case cases[] = {{-0.01, 0.0f, 0.0f}, {0.0, 1.0f, 1.0f}, {0.1, 0.3f, 0.6f},
                          {0.2, 0.05f, 0.2f},  {0.3, 0.0f, 0.0f}, {5.0, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        EXPECT_GE(SceneFade::Opacity(c.elapsed), c.low);
        EXPECT_LE(SceneFade::Opacity(c.elapsed), c.high);
    }
    EXPECT_LE(SceneFade::kSeconds, 0.3);
}

// The logo scene gives way to the loading scene after its second (frame 61 at 60 frames a
// second): a moment later the frame is a blend of the two, and the loading scene's own after.
TEST(SceneFade, TheLoadingSceneFadesInFromTheLogosLastFrame) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir;
    auto corner = [&](int frame) {
        const std::string shot = (dir / ("f" + std::to_string(frame) + ".png")).string();
        const ProgramResult run =
            RunProgram({"--assets", BALLCHAIN_SOURCE_ASSETS, "--data-dir", (dir / "data").string(), "--mute",
                        "--frames", std::to_string(frame), "--screenshot", shot},
                       true);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const Image image = ReadPng(shot);
        EXPECT_GT(image.width, 10);
        const unsigned char* p = image.width > 10 ? image.At(10, 10) : nullptr;
        return p ? std::array<int, 3>{p[0], p[1], p[2]} : std::array<int, 3>{};
    };
    const auto logo = corner(50), blend = corner(68), loading = corner(86);
    int differing = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(logo[i] - loading[i]) < 30) continue;
        ++differing;
        EXPECT_GT(std::abs(blend[i] - loading[i]), 10) << "channel " << i << ": still part logo";
        EXPECT_GT(std::abs(blend[i] - logo[i]), 10) << "channel " << i << ": already part loading";
    }
    EXPECT_GT(differing, 0) << "the two scenes' backgrounds differ";
}
