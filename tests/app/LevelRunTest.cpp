// The demonstration levels played by the real program with scripted input, read back from the
// trace: how the level ended, which distinct balls died or were spent, the gates, the score.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "support/FirstLevels.h"
#include "support/TempDir.h"

namespace {
struct PlayedRun {
    int status = -1;
    std::string output;
    std::vector<std::string> endings;  // OnGameOver, OnWin, OnLose in order
    std::set<std::uint64_t> died, spent;
    int augments = 0, scores = 0, total = 0;
};

// Level 4 is the score-hole demonstration (build index 5), level 5 the peg board (index 6), of
// the first levels the game had.
PlayedRun Play(int level, const std::string& script) {
    TempDir dir;
    const FirstLevels levels;
    std::ofstream(dir / "input.txt") << script;
    PlayedRun run;
    const std::string command = std::string(BALLCHAIN_BINARY_DIR) + "/src/ballchain --headless --quiet --seed 7" +
                                " --assets " + levels.assets().string() + " --level " + std::to_string(level) +
                                " --seconds 110 --data-dir " + dir.path().string() + " --input " +
                                (dir / "input.txt").string() + " --trace " + (dir / "trace.jsonl").string() + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
        const auto record = nlohmann::json::parse(line);
        if (record.value("type", "") != "event") continue;
        const std::string name = record["name"];
        if (name == "OnGameOver" || name == "OnWin" || name == "OnLose") run.endings.push_back(name);
        if (name == "OnBallDeath") run.died.insert(record["id"].get<std::uint64_t>());
        if (name == "OnEndGameDeath") run.spent.insert(record["id"].get<std::uint64_t>());
        if (name == "OnBallAugment") ++run.augments;
        if (name == "SetEndGameScore") ++run.scores, run.total = record["total"];
    }
    return run;
}
}  // namespace

// Held from the start, let go where the hint asks, and through the posted S-bends slowly: the
// balls roll gently into the holes.
TEST(LevelRun, TheScoreHoleLevelIsWonByTakingItsBendsSlowly) {
    const PlayedRun run = Play(4, "down 0.2\nup 6.6\ndown 30\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.endings, (std::vector<std::string>{"OnGameOver", "OnWin"}));
    EXPECT_EQ(run.augments, 2) << "both gates";
    EXPECT_EQ(run.died.size(), 18u) << "10 at the start and 3 + 5 from the gates, every one accounted for";
    EXPECT_GT(run.scores, 0);
    EXPECT_GT(run.total, 0);
}

// Let go only as long as the hint insists, then rushed: the chain reaches the holes at speed
// and its balls fly past every open one.
TEST(LevelRun, TheScoreHoleLevelIsLostByRushingIt) {
    const PlayedRun run = Play(4, "down 0.2\nup 6.6\ndown 6.8\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.endings, (std::vector<std::string>{"OnGameOver", "OnLose"}));
    EXPECT_EQ(run.died.size(), 18u);
    EXPECT_EQ(run.scores, 0);
}

// Let go where the first hint asks, held where the second asks, then slowly through the
// zigzag at the end of the track and onto the board.
TEST(LevelRun, ThePegBoardLevelIsWonOnTheBoard) {
    const PlayedRun run = Play(5, "down 0.2\nup 2.75\ndown 12.6\nup 14.0\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.endings, (std::vector<std::string>{"OnGameOver", "OnWin"}));
    EXPECT_EQ(run.augments, 2);
    EXPECT_GE(run.spent.size(), 1u) << "balls spent in the board's holes";
    EXPECT_EQ(run.scores, static_cast<int>(run.spent.size()));
    EXPECT_LE(run.died.size() + run.spent.size(), 18u);
}

// Held all the way: the zigzag throws every ball out of the chain before the board.
TEST(LevelRun, ThePegBoardLevelIsLostByRushingTheZigzag) {
    const PlayedRun run = Play(5, "down 0.2\nup 2.75\ndown 3.2\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.endings, (std::vector<std::string>{"OnLose"}));
    EXPECT_TRUE(run.spent.empty());
    EXPECT_GE(run.died.size(), 10u);
}
