// The build ships its fonts with their atlas: a first start (an empty data folder) reads the
// atlas and writes nothing of it into the data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "ProgramRun.h"
#include "support/TempDir.h"

TEST(ShippedFonts, AFirstStartReadsTheBuildsAtlasAndCachesNothing) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir;
    const std::filesystem::path data = dir / "data";
    const ProgramResult run =
        RunProgram({"--assets", BALLCHAIN_ASSET_DIR, "--data-dir", data.string(), "--mute", "--frames", "3"}, true,
                   {"BALLCHAIN_FONT_DIR="});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("fonts: atlas read from " BALLCHAIN_BINARY_DIR "/fonts/font-atlas.bin"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(data / "cache")) << "nothing baked into the data folder";
}
