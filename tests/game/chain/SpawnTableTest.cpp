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
constexpr unsigned kShards = 6;
constexpr unsigned kSeeds = 60;  // 8 of these 180 runs lost balls before the solver capped its corrections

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

// The seeds are dealt out over shards that run as tests of their own, so the suite can run them
// side by side: every level of the build list is in every shard.
class SpawnTable : public ::testing::TestWithParam<unsigned> {};

TEST_P(SpawnTable, NoStartingBallIsLostInTheFirstSecondOfAnyLevel) {
    std::string error;
    ASSERT_TRUE(AssetDatabase::LoadBuildList(error)) << error;
    const int levels = static_cast<int>(AssetDatabase::BuildList().size()) - 2;  // after logo and loading
    ASSERT_GE(levels, 1);
    std::vector<std::string> losses;  // "level L seed S: n" (-1: the level never started)
    for (int level = 1; level <= levels; ++level)
        for (unsigned seed = 1 + GetParam(); seed <= kSeeds; seed += kShards)
            if (const int lost = BallsLostInTheFirstSecond(level, seed); lost != 0)
                losses.push_back("level " + std::to_string(level) + " seed " + std::to_string(seed) + ": " +
                                 std::to_string(lost));
    EXPECT_TRUE(losses.empty()) << ::testing::PrintToString(losses);
}

INSTANTIATE_TEST_SUITE_P(SeedShards, SpawnTable, ::testing::Range(0u, kShards));
