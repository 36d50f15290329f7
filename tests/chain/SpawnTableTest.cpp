// Each new ball is made inside the ball it copies and then finds its own anchor; across seeds
// and every level of the build list, none of the starting balls may be lost for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Random.h"
#include "platform/files/PlayerPrefs.h"
#include "platform/scenes/AssetDatabase.h"
#include "support/GameHarness.h"

namespace {
constexpr double kFrame = 1.0 / 60.0;  // the headless program's frame time
constexpr int kSeeds = 60;             // 8 of these 180 runs lost balls before the solver capped its corrections

// Plays level `level` from the logo scene, as the program does, for one second after the level
// starts; returns the balls lost in that second.
int BallsLostInTheFirstSecond(int level, unsigned seed) {
    GameHarness game;
    Random::InitState(seed);
    PlayerPrefs::Reload();
    PlayerPrefs::SetInt("CurrentLevel", level);
    if (!game.Start(0)) return -1;
    for (int frame = 0; frame < 600 && game.events.Count("OnSceneStart") == 0; ++frame) game.Frames(1, kFrame);
    if (game.events.Count("OnSceneStart") == 0) return -1;
    game.Frames(60, kFrame);
    return game.events.Count("OnBallDeath");
}

}  // namespace

TEST(SpawnTable, NoStartingBallIsLostInTheFirstSecondOfAnyLevel) {
    std::string error;
    ASSERT_TRUE(AssetDatabase::LoadBuildList(error)) << error;
    const int levels = static_cast<int>(AssetDatabase::BuildList().size()) - 2;  // after logo and loading
    ASSERT_GE(levels, 1);
    std::vector<std::string> losses;  // "level L seed S: n" (-1: the level never started)
    for (int level = 1; level <= levels; ++level)
        for (unsigned seed = 1; seed <= kSeeds; ++seed)
            if (const int lost = BallsLostInTheFirstSecond(level, seed); lost != 0)
                losses.push_back("level " + std::to_string(level) + " seed " + std::to_string(seed) + ": " +
                                 std::to_string(lost));
    EXPECT_TRUE(losses.empty()) << ::testing::PrintToString(losses);
}
