// The road of a level, end to end, as a headless run of the game with scripted taps: from the
// level's start through its end, the panel and its button, the stored level number and the
// next scene, over the level cycle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "flow/EventTrace.h"
#include "platform/Log.h"
#include "platform/app/AppOptions.h"
#include "platform/app/HeadlessApp.h"
#include "platform/app/TraceFile.h"
#include "platform/files/PlayerPrefs.h"
#include "platform/loop/Engine.h"
#include "platform/scenes/AssetDatabase.h"
#include "support/ScriptedLevelEnd.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
// The game's first scenes, each level scene with a scripted end two seconds in (won
// when the player held the screen during the level, lost otherwise): the shipped levels cannot
// all be won or lost yet.
fs::path Fixture(const TempDir& dir) {
    const fs::path source = BALLCHAIN_ASSET_DIR;
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "scenes");
    fs::create_directory_symlink(source / "data", assets / "data");
    fs::create_directory_symlink(source / "templates", assets / "templates");
    std::ifstream buildList(source / "build.json");
    Json build = Json::parse(buildList);
    // The logo, the loading and the first three level scenes: the cycle is over three levels.
    if (build["scenes"].size() > 5) build["scenes"].erase(build["scenes"].begin() + 5, build["scenes"].end());
    for (const Json& path : build.at("scenes")) {
        std::ifstream in(source / path.get<std::string>());
        Json scene = Json::parse(in);
        bool level = false;
        for (const Json& object : scene["objects"]) {
            level = level || object.value("instance", "") == "LevelRig";  // the rig holds a Game scene system
            for (const Json& c : object.value("components", Json::array()))
                level = level || (c.value("type", "") == "SceneSystem" && c.value("sceneType", "") == "Game");
        }
        // Hint zones would stand the game still until the scripted taps come, so they go.
        Json& objects = scene["objects"];
        for (auto it = objects.begin(); it != objects.end();) {
            const std::string piece = it->value("instance", "");
            it = piece == "HoldToSpeedZone" || piece == "ReleaseToStopZone" ? objects.erase(it) : it + 1;
        }
        if (level)
            scene["objects"].push_back(
                {{"name", "LevelEnd"}, {"components", {{{"type", "ScriptedLevelEnd"}, {"_after", 2.0}}}}});
        std::ofstream(assets / path.get<std::string>()) << scene.dump();
    }
    std::ofstream(assets / "build.json") << build.dump();
    return assets;
}

std::vector<Json> ReadTrace(const fs::path& file) {
    std::vector<Json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
}
}  // namespace

// Levels 1 and 2 won, level 3 lost and replayed (the stored level stays 3), then won; level 4
// is the first level scene again, since the build list holds three level scenes.
TEST(LevelRoad, WinTwoLoseOneReplayItWinAndCycleBackToTheFirstLevelScene) {
    UseScriptedLevelEnd();
    TempDir dir;
    const fs::path assets = Fixture(dir);
    // The panel buttons (next level, try again) sit at (270, 245) pixels from the bottom-left
    // of the 540 x 960 screen; holding the screen during a level wins its scripted end.
    std::ofstream(dir / "taps.txt") << R"(hold 2.0 3.0          # level 1, held: won
tap 5.0 270 245       # next level
hold 6.0 7.0          # level 2, held: won
tap 9.0 270 245       # next level
                      # level 3, not held: lost
tap 13.0 270 245      # try again
hold 14.0 15.0        # level 3 again, held: won
tap 17.0 270 245      # next level: level 4
)";
    AppOptions options;
    options.assetDir = assets.string();
    options.dataDir = (dir / "data").string();
    options.traceFile = (dir / "trace.jsonl").string();
    options.inputScript = (dir / "taps.txt").string();
    options.timeLimit = 18.5;
    options.seed = 7;
    options.quiet = true;
    LogCapture log;
    // As the program does with --trace: the event bus reports to the trace file.
    EventTrace::Install([](const char* name, const Json& payload) {
        if (TraceFile::IsOpen()) TraceFile::Event(name, payload);
    });
    const int exitCode = RunHeadless(options);
    EventTrace::Install(nullptr);
    const int storedLevel = PlayerPrefs::GetInt("CurrentLevel", 1);
    Engine::Reset();
    AssetDatabase::SetRoot(BALLCHAIN_ASSET_DIR);
    Log::SetEcho(true);
    ASSERT_EQ(exitCode, 0) << log.Text();

    std::vector<std::string> road;
    for (const Json& line : ReadTrace(dir / "trace.jsonl")) {
        if (line["type"] == "scene") road.push_back("scene " + std::to_string(line["index"].get<int>()));
        if (line["type"] != "event") continue;
        const std::string name = line["name"];
        if (name == "OnSceneStart" || name == "OnWin" || name == "OnLose" || name == "OnSceneEnd") road.push_back(name);
    }
    const std::vector<std::string> expected = {
        "scene 0", "scene 1",      "scene 2", "OnSceneStart", "OnWin", "OnSceneEnd",  // level 1
        "scene 3", "OnSceneStart", "OnWin",   "OnSceneEnd",                           // level 2
        "scene 4", "OnSceneStart", "OnLose",  "OnSceneEnd",                           // level 3
        "scene 4", "OnSceneStart", "OnWin",   "OnSceneEnd",                           // level 3 again
        "scene 2", "OnSceneStart",                                                    // level 4
    };
    EXPECT_EQ(road, expected) << log.Text();

    std::vector<int> started;
    const std::regex starts("level (\\d+) starts");
    for (const LogCapture::Line& line : log.Lines())
        if (std::smatch m; std::regex_search(line.text, m, starts)) started.push_back(std::stoi(m[1]));
    EXPECT_EQ(started, (std::vector<int>{1, 2, 3, 3, 4}));
    EXPECT_EQ(storedLevel, 4);

    // The progress reporter's events: a completion carries the level the next-level button
    // has already stored; the replay's failure keeps the level.
    std::vector<std::string> progression;
    std::ifstream analytics(dir / "data" / "analytics.jsonl");
    for (std::string line; std::getline(analytics, line);) {
        const Json record = Json::parse(line);
        if (record.value("call", "") == "progression")
            progression.push_back(record["status"].get<std::string>() + " " + record["name"].get<std::string>());
    }
    EXPECT_EQ(progression, (std::vector<std::string>{"start Level_001", "complete Level_002", "start Level_002",
                                                     "complete Level_003", "start Level_003", "fail Level_003",
                                                     "start Level_003", "complete Level_004", "start Level_004"}));
}
