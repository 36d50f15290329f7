// The demonstration levels played by the real program with scripted input, read back from the
// trace: how the level ended, which distinct balls died or were spent, the gates, the score.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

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
PlayedRun Play(int level, const std::string& script, int seed = 7) {
    TempDir dir;
    const FirstLevels levels;
    std::ofstream(dir / "input.txt") << script;
    PlayedRun run;
    const std::string command = std::string(BALLCHAIN_BINARY_DIR) + "/src/ballchain --headless --quiet --seed " +
                                std::to_string(seed) + " --assets " + levels.assets().string() + " --level " +
                                std::to_string(level) + " --seconds 110 --data-dir " + dir.path().string() +
                                " --input " + (dir / "input.txt").string() + " --trace " +
                                (dir / "trace.jsonl").string() + " 2>&1";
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

// The score-hole level over six seeds (its open holes and the chain's fortunes differ with each):
// held from the start, let go where the hint asks and taken through the posted S-bends slowly,
// it is won every time; rushed through them after the hint, its balls reach the holes at speed
// and fly past more of them, so the rushed runs score less in all. Each run ends once, with
// every one of its balls (10 at the start and 3 + 5 from the gates) accounted for.
TEST(LevelRun, TheScoreHoleLevelRewardsTakingItsBendsSlowly) {
    const std::string slow = "down 0.2\nup 6.6\ndown 30\n", rushed = "down 0.2\nup 6.6\ndown 6.8\n";
    std::vector<std::future<PlayedRun>> slowRuns, rushedRuns;
    for (int seed = 1; seed <= 6; ++seed) {
        slowRuns.push_back(std::async(std::launch::async, Play, 4, slow, seed));
        rushedRuns.push_back(std::async(std::launch::async, Play, 4, rushed, seed));
    }
    int slowScores = 0, rushedScores = 0;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("seed " + std::to_string(i + 1));
        const PlayedRun taken = slowRuns[i].get(), rush = rushedRuns[i].get();
        ASSERT_EQ(taken.status, 0) << taken.output;
        ASSERT_EQ(rush.status, 0) << rush.output;
        EXPECT_EQ(taken.endings, (std::vector<std::string>{"OnGameOver", "OnWin"}));
        EXPECT_EQ(taken.augments, 2) << "both gates";
        for (const PlayedRun* run : {&taken, &rush}) {
            ASSERT_EQ(run->endings.size(), 2u);
            EXPECT_EQ(run->died.size(), 18u);
        }
        slowScores += taken.scores;
        rushedScores += rush.scores;
    }
    EXPECT_GT(slowScores, rushedScores);
}

// Let go where the first hint asks, held where the second asks, then slowly through the
// zigzag at the end of the track and onto the board, over six seeds: every run reaches the
// board and is won. Where the few balls that get there fall is the board's to decide: in most
// runs some go into its holes, each scoring once; a run whose balls all miss is won by the
// board's timer.
TEST(LevelRun, ThePegBoardLevelIsWonOnTheBoard) {
    std::vector<std::future<PlayedRun>> runs;
    for (int seed = 1; seed <= 6; ++seed)
        runs.push_back(std::async(std::launch::async, Play, 5, "down 0.2\nup 2.75\ndown 12.6\nup 14.0\n", seed));
    int spending = 0;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("seed " + std::to_string(i + 1));
        const PlayedRun run = runs[i].get();
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.endings, (std::vector<std::string>{"OnGameOver", "OnWin"}));
        EXPECT_EQ(run.augments, 2);
        // Balls that stop on the board are spent without a score.
        EXPECT_LE(run.scores, static_cast<int>(run.spent.size()));
        EXPECT_LE(run.died.size() + run.spent.size(), 18u);
        if (!run.spent.empty()) ++spending;
    }
    EXPECT_GE(spending, 4) << "runs with balls spent in the board's holes";
}

// Held all the way: the zigzag throws every ball out of the chain before the board.
TEST(LevelRun, ThePegBoardLevelIsLostByRushingTheZigzag) {
    const PlayedRun run = Play(5, "down 0.2\nup 2.75\ndown 3.2\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.endings, (std::vector<std::string>{"OnLose"}));
    EXPECT_TRUE(run.spent.empty());
    EXPECT_GE(run.died.size(), 10u);
}
