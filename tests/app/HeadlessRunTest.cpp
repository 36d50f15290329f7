// Runs the real program, as a player or a tool would.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/Command.h"
#include "support/TempDir.h"

namespace {
struct ProgramRun {
    int status = -1;
    std::string output;
};

// Folds standard error into the captured output, so a test can search for a message whichever
// stream it went to. The arguments reach the shell unquoted, so callers must pass text that needs
// no quoting.
ProgramRun Ballchain(const std::string& args) {
    const CommandResult run = RunCommand(std::string(BALLCHAIN_BINARY_DIR) + "/src/ballchain " + args + " 2>&1");
    return {run.exitCode, run.output};
}

// Parses each line as a JSON value of its own, in file order. A malformed line throws and fails
// the calling test, while a file that can't be opened gives an empty list.
std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}
}  // namespace

TEST(HeadlessRun, LevelFiveStartsBuildIndexSixAndTracesTheRoad) {
    TempDir dir;
    const ProgramRun run = Ballchain("--headless --level 5 --seconds 3 --data-dir " + dir.path().string() +
                                     " --trace " + (dir / "trace.jsonl").string());
    // Stops the test here on failure, since the trace read below is only meaningful after a
    // completed run.
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("level 5 starts"), std::string::npos) << run.output;

    // Collects scene loads and events in trace order. OnPlayerTravel is counted apart and
    // OnSpeedChanges is left out, so the exact comparison below doesn't depend on how often either
    // occurs.
    std::vector<std::string> road;
    int travels = 0;
    for (const auto& line : ReadTrace(dir / "trace.jsonl")) {
        ASSERT_TRUE(line.contains("frame") && line.contains("time")) << line.dump();
        if (line["type"] == "scene") road.push_back("scene " + std::to_string(line["index"].get<int>()));
        if (line["type"] != "event") continue;
        const std::string name = line["name"].get<std::string>();
        if (name == "OnPlayerTravel") {
            ++travels;
            EXPECT_TRUE(line["fraction"].is_number()) << line.dump();
        } else if (name != "OnSpeedChanges") {
            road.push_back(name);
        }
    }
    // Compares the whole sequence, so an extra, missing or reordered scene or event fails too.
    // Level 5 is expected at build index 6, after scenes 0 and 1.
    EXPECT_EQ(road, (std::vector<std::string>{"scene 0", "scene 1", "scene 6", "OnSceneStart"}));
    EXPECT_GT(travels, 0) << "the level plays: the chain reports its travel each frame";

    // The level number persists: the next run without --level starts the same level.
    const ProgramRun again = Ballchain("--headless --seconds 2 --data-dir " + dir.path().string());
    EXPECT_NE(again.output.find("level 5 starts"), std::string::npos) << again.output;
}

TEST(HeadlessRun, ValidateChecksTheShippedAssetsAndReportsBrokenOnes) {
    const ProgramRun good = Ballchain("--validate");
    EXPECT_EQ(good.status, 0) << good.output;

    TempDir dir;
    // An output file stream doesn't create directories, so the folder must exist before the scene
    // files are written.
    std::filesystem::create_directories(dir / "scenes");
    // Each stream is a temporary destroyed at the end of its statement, which flushes and closes
    // the file before the program reads it.
    std::ofstream(dir / "build.json") << R"({"scenes": ["scenes/A.json", "scenes/B.json"]})";
    std::ofstream(dir / "scenes/A.json") << R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})";
    std::ofstream(dir / "scenes/B.json")
        << R"({"objects": [{"name": "Y", "components": [{"type": "SceneSystem", "sceneType": "Lobby"}]}]})";
    // The two scenes are broken in different ways, an unknown component type in A and a rejected
    // field value in B. Both messages must appear in a single run, so validation has to carry on
    // past the first bad scene.
    const ProgramRun bad = Ballchain("--validate --assets " + dir.path().string());
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("scenes/A.json: object 'X', component 'Nope': unknown component type"), std::string::npos)
        << bad.output;
    EXPECT_NE(bad.output.find("scenes/B.json: object 'Y', component 'SceneSystem', field 'sceneType'"),
              std::string::npos)
        << bad.output;
}

// Tells three outcomes apart by exit status: 0 for help, 2 for a rejected argument and 1 for a
// start scene that can't be loaded. The failing runs must also name the flag or file at fault.
TEST(HeadlessRun, BadArgumentsAndBrokenStartScenesExitNonZeroWithAMessage) {
    const ProgramRun help = Ballchain("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);

    const ProgramRun badFlag = Ballchain("--headless --level -3");
    EXPECT_EQ(badFlag.status, 2);
    EXPECT_NE(badFlag.output.find("--level"), std::string::npos) << badFlag.output;

    TempDir dir;
    // The build list names a scene file that is never created, so the arguments are valid and the
    // failure comes from loading.
    std::ofstream(dir / "build.json") << R"({"scenes": ["nowhere.json"]})";
    const ProgramRun broken =
        Ballchain("--headless --assets " + dir.path().string() + " --data-dir " + (dir / "d").string());
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.output.find("nowhere.json"), std::string::npos) << broken.output;
}

// The program finds its assets from where it is, not from a path compiled in: installed under a
// prefix (bin/ and share/ballchain/assets), or beside an assets folder, it loads and validates them.
TEST(HeadlessRun, ProgramFindsItsAssetsWhereverItIsInstalled) {
    namespace fs = std::filesystem;
    TempDir dir;
    const fs::path program = fs::path(BALLCHAIN_BINARY_DIR) / "src" / "ballchain";
    // "prefix" puts the program in root/bin and the assets in root/share/ballchain/assets;
    // "beside" puts the program in root itself and the assets in root/assets.
    for (const char* layout : {"prefix", "beside"}) {
        const fs::path root = dir / layout;
        const fs::path bin = std::string(layout) == "prefix" ? root / "bin" : root;
        const fs::path assets =
            std::string(layout) == "prefix" ? root / "share" / "ballchain" / "assets" : root / "assets";
        fs::create_directories(bin);
        // The recursive copy below creates the assets folder itself but not the folders above it,
        // which the prefix layout needs.
        fs::create_directories(assets.parent_path());
        fs::copy_file(program, bin / "ballchain");
        fs::copy(BALLCHAIN_ASSET_DIR, assets, fs::copy_options::recursive);
        // Unsets BALLCHAIN_ASSETS for the child process, so a value inherited from the test's
        // environment can't decide where the assets are found.
        const CommandResult run =
            RunCommand("env -u BALLCHAIN_ASSETS " + ShellQuote((bin / "ballchain").string()) + " --validate 2>&1");
        EXPECT_EQ(run.exitCode, 0) << layout << ": " << run.output;
        EXPECT_NE(run.output.find("are valid"), std::string::npos) << layout << ": " << run.output;
    }
}

TEST(HeadlessRun, ScriptedHideAndShowPauseTheGameAndTheLevelIsReported) {
    TempDir dir;
    // Hidden from 0.5 to 3.0, the game runs for 0.5 s before and 1.0 s after within the 4 s run,
    // which makes the 1.5 s expected below.
    std::ofstream(dir / "input.txt") << "hide 0.5\nshow 3.0\n";
    const ProgramRun run = Ballchain("--headless --level 7 --seconds 4 --data-dir " + dir.path().string() +
                                     " --input " + (dir / "input.txt").string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("1.500000 s of game time"), std::string::npos)
        << "2.5 s of the 4 s run were hidden: " << run.output;
    EXPECT_EQ(run.output.find("level 7 starts"), std::string::npos) << "the logo's wait stood still";

    // Reuses the data directory without --level: level 7 must have been saved by the first run
    // even though that run ended before the level started. The reported name pads the number to
    // three digits.
    const ProgramRun later = Ballchain("--headless --seconds 3 --data-dir " + dir.path().string());
    EXPECT_NE(later.output.find("Event Debug Level Start Level_007"), std::string::npos) << later.output;
    std::ifstream analytics(dir / "analytics.jsonl");
    std::string line, last;
    while (std::getline(analytics, line)) last = line;
    // Only the last record is checked, so earlier ones may differ. If the file is missing or empty
    // there is nothing to parse, and the exception fails the test.
    const auto record = nlohmann::json::parse(last);
    EXPECT_EQ(record["status"], "start");
    EXPECT_EQ(record["name"], "Level_007");
}
