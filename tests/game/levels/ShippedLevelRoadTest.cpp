// The shipped levels played in turn by the autoplayer in one run of the real program, read back
// from its trace and its analytics file. Data-driven over the build list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "reporting/SDKManager.h"
#include "support/Command.h"
#include "support/TempDir.h"

namespace {
using Json = nlohmann::json;

// The level scenes of the shipped build list (all but the logo and the loading scene).
int LevelCount() {
    const Json build = Json::parse(Files::ReadAll(std::string(BALLCHAIN_ASSET_DIR) + "/build.json"));
    return static_cast<int>(build.at("scenes").size()) - 2;
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

// The road of the levels, played by the careful player in one run of the program: each level
// scene in build-list order starts, the chain travels, reaches the end zone and the level ends;
// the panel's button is tapped, which stores the next level (reported with the completion) and
// loads its scene; after the last level scene the first comes round again as the next level.
// A level lost on the way is replayed (the fail report keeps its number) before the road goes on.
TEST(LevelRoad, TheCarefulPlayerGoesThroughEveryLevelAndRoundToTheFirstAgain) {
    const int count = LevelCount();
    TempDir dir;
    const CommandResult run =
        RunCommand(std::string(BALLCHAIN_BINARY_DIR) + "/src/ballchain --headless --quiet --seed 1 --autoplay smart" +
                   " --autoplay-levels " + std::to_string(count + 2) + " --seconds " +
                   std::to_string(90 * (count + 2)) + " --trace " + ShellQuote((dir / "trace.jsonl").string()) +
                   " --data-dir " + ShellQuote((dir / "data").string()) + " 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The trace as a road: one entry per level scene visited, with what happened in it.
    struct Visit {
        int index = -1;
        std::vector<std::string> events;
        int travels = 0;
    };
    std::vector<Visit> road;
    for (const std::string& line : Lines(dir / "trace.jsonl")) {
        if (line.empty()) continue;
        const Json record = Json::parse(line);
        if (record["type"] == "scene" && record["index"].get<int>() >= 2) road.push_back({record["index"].get<int>()});
        if (record["type"] != "event" || road.empty()) continue;
        const std::string name = record["name"];
        if (name == "OnPlayerTravel") ++road.back().travels;
        if (name == "OnSceneStart" || name == "OnGameOver" || name == "OnWin" || name == "OnLose" ||
            name == "OnSceneEnd")
            road.back().events.push_back(name);
    }
    std::vector<std::string> progression;
    for (const std::string& line : Lines(dir / "data" / "analytics.jsonl")) {
        if (line.empty()) continue;
        const Json record = Json::parse(line);
        if (record.value("call", "") == "progression")
            progression.push_back(record["status"].get<std::string>() + " " + record["name"].get<std::string>());
    }

    auto name = [](int level) { return SDKManager::ProgressionName(level); };
    int level = 1;
    std::size_t report = 0;
    for (std::size_t i = 0; i < road.size() && level <= count + 1; ++i) {
        const Visit& visit = road[i];
        SCOPED_TRACE("level " + std::to_string(level) + ", visit " + std::to_string(i));
        EXPECT_EQ(visit.index, 2 + (level - 1) % count) << "the level cycle";
        ASSERT_LT(report, progression.size());
        EXPECT_EQ(progression[report++], "start " + name(level));
        if (level == count + 1) {
            ++level;  // round to the first scene again: the road is complete
            break;
        }
        const bool won = visit.events == std::vector<std::string>{"OnSceneStart", "OnGameOver", "OnWin", "OnSceneEnd"};
        const bool lost = !visit.events.empty() && visit.events.back() == "OnSceneEnd" &&
                          std::find(visit.events.begin(), visit.events.end(), "OnLose") != visit.events.end();
        EXPECT_TRUE(won || lost) << ::testing::PrintToString(visit.events);
        EXPECT_GT(visit.travels, 0) << "the chain travelled";
        ASSERT_LT(report, progression.size());
        EXPECT_EQ(progression[report++], (won ? "complete " + name(level + 1) : "fail " + name(level)));
        if (won) ++level;
    }
    EXPECT_EQ(level, count + 2) << "the road went through " << count << " levels and round to the first; trace of "
                                << road.size() << " level scenes";
}
