// Runs the real program, as a player or a tool would.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/Command.h"
#include "support/TempDir.h"

namespace {
// The -1 lies outside the 0 to 255 a process can exit with, so a result nobody filled in cannot
// pass for a success or for one of the expected error exits.
struct ProgramRun {
    int status = -1;
    std::string output;
};

// Stderr is folded into the captured output, so a test can look for a message without knowing
// which stream it was printed on. The arguments are one string that the shell splits into words.
ProgramRun Ballchain(const std::string& args) {
    const CommandResult run = RunCommand(std::string(BALLCHAIN_BINARY_DIR) + "/src/ballchain " + args + " 2>&1");
    return {run.exitCode, run.output};
}

// Each line of a trace is a JSON document of its own. A line that does not parse throws and so
// fails the test, while a file that cannot be opened gives an empty list; callers therefore also
// check that something they expect is in it.
std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}
}  // namespace

// The build list starts with the logo and the loading scene, so level 5 sits at index 5 + 1 = 6.
// The test reads the whole way there from the trace, then runs again on the same data folder to
// see that the level was stored.
TEST(HeadlessRun, LevelFiveStartsBuildIndexSixAndTracesTheRoad) {
    TempDir dir;
    const ProgramRun run = Ballchain("--headless --level 5 --seconds 3 --data-dir " + dir.path().string() +
                                     " --trace " + (dir / "trace.jsonl").string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("level 5 starts"), std::string::npos) << run.output;

    // Holds the scene loads and the event names in the order the trace has them, so one comparison
    // checks both what happened and when.
    std::vector<std::string> road;
    int travels = 0;
    for (const auto& line : ReadTrace(dir / "trace.jsonl")) {
        ASSERT_TRUE(line.contains("frame") && line.contains("time")) << line.dump();
        if (line["type"] == "scene") road.push_back("scene " + std::to_string(line["index"].get<int>()));
        // Scene lines have been noted by now, and state lines have no event name to read.
        if (line["type"] != "event") continue;
        const std::string name = line["name"].get<std::string>();
        // Travel events come in numbers that depend on the frame count, so they are counted
        // instead of listed; speed events are dropped from the list for the same reason.
        if (name == "OnPlayerTravel") {
            ++travels;
            EXPECT_TRUE(line["fraction"].is_number()) << line.dump();
        } else if (name != "OnSpeedChanges") {
            road.push_back(name);
        }
    }
    // The comparison is exact: a scene loaded twice, or another kind of event within the three
    // seconds, fails it as surely as a wrong order does.
    EXPECT_EQ(road, (std::vector<std::string>{"scene 0", "scene 1", "scene 6", "OnSceneStart"}));
    EXPECT_GT(travels, 0) << "the level plays: the chain reports its travel each frame";

    // The level number persists: the next run without --level starts the same level.
    const ProgramRun again = Ballchain("--headless --seconds 2 --data-dir " + dir.path().string());
    EXPECT_NE(again.output.find("level 5 starts"), std::string::npos) << again.output;
}

TEST(HeadlessRun, ValidateChecksTheShippedAssetsAndReportsBrokenOnes) {
    // No --assets is given here, so the program has to find the shipped folder by itself.
    const ProgramRun good = Ballchain("--validate");
    EXPECT_EQ(good.status, 0) << good.output;

    TempDir dir;
    std::filesystem::create_directories(dir / "scenes");
    // Two scenes broken in different ways: A names a component type that does not exist, B gives a
    // known component a field value it refuses. Both must show up in one report, so validation may
    // not stop at the first bad file.
    std::ofstream(dir / "build.json") << R"({"scenes": ["scenes/A.json", "scenes/B.json"]})";
    std::ofstream(dir / "scenes/A.json") << R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})";
    std::ofstream(dir / "scenes/B.json")
        << R"({"objects": [{"name": "Y", "components": [{"type": "SceneSystem", "sceneType": "Lobby"}]}]})";
    const ProgramRun bad = Ballchain("--validate --assets " + dir.path().string());
    // Bad assets exit with 1; the tests below expect 2 for arguments and input files that cannot
    // be used.
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("scenes/A.json: object 'X', component 'Nope': unknown component type"), std::string::npos)
        << bad.output;
    EXPECT_NE(bad.output.find("scenes/B.json: object 'Y', component 'SceneSystem', field 'sceneType'"),
              std::string::npos)
        << bad.output;
}

TEST(HeadlessRun, BadArgumentsAndBrokenStartScenesExitNonZeroWithAMessage) {
    const ProgramRun help = Ballchain("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);

    // A level number below 1 is refused as an argument, hence exit 2 and a message that names the
    // flag.
    const ProgramRun badFlag = Ballchain("--headless --level -3");
    EXPECT_EQ(badFlag.status, 2);
    EXPECT_NE(badFlag.output.find("--level"), std::string::npos) << badFlag.output;

    TempDir dir;
    // The build list itself is well formed, but its one entry names a scene file that is not in
    // the folder.
    std::ofstream(dir / "build.json") << R"({"scenes": ["nowhere.json"]})";
    const ProgramRun broken =
        Ballchain("--headless --assets " + dir.path().string() + " --data-dir " + (dir / "d").string());
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.output.find("nowhere.json"), std::string::npos) << broken.output;

    // A list that ends at the loading scene has no level to go on to.
    std::filesystem::copy(BALLCHAIN_ASSET_DIR, dir / "assets", std::filesystem::copy_options::recursive);
    // Opening the stream empties the copied build.json first. Both scenes listed exist in the
    // copy, so the length of the list is what gets refused, not a file in it.
    std::ofstream(dir / "assets/build.json") << R"({"scenes": ["scenes/Logo.json", "scenes/Loading.json"]})";
    const ProgramRun noLevel = Ballchain("--headless --seconds 3 --assets " + (dir / "assets").string() +
                                         " --data-dir " + (dir / "d").string());
    EXPECT_EQ(noLevel.status, 1);
    EXPECT_NE(noLevel.output.find("build.json: 2 scene(s); the game needs the logo, the loading scene and at least "
                                  "one level scene"),
              std::string::npos)
        << noLevel.output;
}

// The program finds its assets from where it is, not from a path compiled in: installed under a
// prefix (bin/ and share/ballchain/assets), or beside an assets folder, it loads and validates them.
TEST(HeadlessRun, ProgramFindsItsAssetsWhereverItIsInstalled) {
    namespace fs = std::filesystem;
    TempDir dir;
    const fs::path program = fs::path(BALLCHAIN_BINARY_DIR) / "src" / "ballchain";
    for (const char* layout : {"prefix", "beside"}) {
        // For "prefix" the program goes to prefix/bin/ballchain and its assets to
        // prefix/share/ballchain/assets; for "beside" they go to beside/ballchain and
        // beside/assets.
        const fs::path root = dir / layout;
        const fs::path bin = std::string(layout) == "prefix" ? root / "bin" : root;
        const fs::path assets =
            std::string(layout) == "prefix" ? root / "share" / "ballchain" / "assets" : root / "assets";
        fs::create_directories(bin);
        // Only the parent is made here, because the recursive copy creates the last folder itself
        // but not the ones above it.
        fs::create_directories(assets.parent_path());
        fs::copy_file(program, bin / "ballchain");
        fs::copy(BALLCHAIN_ASSET_DIR, assets, fs::copy_options::recursive);
        // The variable is removed from the environment so that a value inherited from the test run
        // cannot lead the program to its assets and hide a failed search.
        const CommandResult run =
            RunCommand("env -u BALLCHAIN_ASSETS " + ShellQuote((bin / "ballchain").string()) + " --validate 2>&1");
        EXPECT_EQ(run.exitCode, 0) << layout << ": " << run.output;
        EXPECT_NE(run.output.find("are valid"), std::string::npos) << layout << ": " << run.output;
    }
}

// Hidden time does not count as game time, so the first run ends before the level starts. The
// second run shares the data folder and must still start level 7, which shows that the number was
// stored before any level began.
TEST(HeadlessRun, ScriptedHideAndShowPauseTheGameAndTheLevelIsReported) {
    TempDir dir;
    std::ofstream(dir / "input.txt") << "hide 0.5\nshow 3.0\n";
    const ProgramRun run = Ballchain("--headless --level 7 --seconds 4 --data-dir " + dir.path().string() +
                                     " --input " + (dir / "input.txt").string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("1.500000 s of game time"), std::string::npos)
        << "2.5 s of the 4 s run were hidden: " << run.output;
    EXPECT_EQ(run.output.find("level 7 starts"), std::string::npos) << "the logo's wait stood still";

    const ProgramRun later = Ballchain("--headless --seconds 3 --data-dir " + dir.path().string());
    EXPECT_NE(later.output.find("Event Debug Level Start Level_007"), std::string::npos) << later.output;
    // Only the last record is looked at, so earlier lines in the file do not matter. If the file
    // is absent, the empty text fails to parse and the test fails there.
    std::ifstream analytics(dir / "analytics.jsonl");
    std::string line, last;
    while (std::getline(analytics, line)) last = line;
    const auto record = nlohmann::json::parse(last);
    EXPECT_EQ(record["status"], "start");
    EXPECT_EQ(record["name"], "Level_007");
}

namespace {
// A file that cannot be opened reads as empty text, so two absent files would compare equal. The
// tests that compare traces also count state lines, which rules that out.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<nlohmann::json> StateLines(const std::filesystem::path& trace) {
    std::vector<nlohmann::json> states;
    for (const auto& line : ReadTrace(trace))
        if (line["type"] == "state") states.push_back(line);
    return states;
}
}  // namespace

TEST(HeadlessRun, TheSameLevelAndSeedRunTwiceLeaveTheSameTraceAndAnotherSeedDoesNot) {
    TempDir dir;
    // Every run gets a data folder of its own, so nothing stored by one can change the next. The
    // exit status is checked with EXPECT because ASSERT returns without a value and cannot be used
    // in a function that returns a path.
    auto run = [&](const std::string& name, int seed) {
        const ProgramRun r =
            Ballchain("--headless --level 4 --seconds 6 --seed " + std::to_string(seed) + " --data-dir " +
                      (dir / name).string() + " --trace " + (dir / (name + ".jsonl")).string());
        EXPECT_EQ(r.status, 0) << r.output;
        return dir / (name + ".jsonl");
    };
    const auto first = run("first", 5), second = run("second", 5), other = run("other", 6);
    EXPECT_EQ(ReadText(first), ReadText(second));

    // One state line per second of game time, each covering the bodies and the chain.
    const std::vector<nlohmann::json> states = StateLines(first);
    // Stops here on a wrong count, since the loop and back() below rely on the lines being there.
    ASSERT_EQ(states.size(), 6u);
    for (std::size_t i = 0; i < states.size(); ++i) {
        EXPECT_EQ(std::floor(states[i]["time"].get<double>()), double(i + 1)) << states[i].dump();
        EXPECT_EQ(states[i]["hash"].get<std::string>().size(), 16u);
    }
    EXPECT_EQ(states.back()["balls"], 10) << "nine starting balls and the scene's own";
    EXPECT_NE(StateLines(other).back()["hash"], states.back()["hash"]) << "the hash sees another run";
}

// A script of timed commands is played and recorded, then the recording alone drives a second run.
// Equal traces mean that the recording carries all that shaped the first run, its length included,
// as the replay is given no --seconds.
TEST(HeadlessRun, ARecordedSessionReplaysToTheIdenticalTrace) {
    TempDir dir;
    // Several kinds of input are mixed, all timed before the run's end at 7 seconds, so that the
    // recording has more than one kind to carry over.
    std::ofstream(dir / "play.txt") << "hold 2.0 3.5\ntap 4.2 100 200\ntouch 4.5 5.0 3 300 400\nkey 5.2 E\n";
    const ProgramRun played =
        Ballchain("--headless --level 4 --seconds 7 --seed 11 --input " + (dir / "play.txt").string() + " --record " +
                  (dir / "session.txt").string() + " --data-dir " + (dir / "a").string() + " --trace " +
                  (dir / "played.jsonl").string());
    ASSERT_EQ(played.status, 0) << played.output;
    const std::string session = ReadText(dir / "session.txt");
    EXPECT_NE(session.find("seed 11\nlevel 4\n"), std::string::npos) << session;
    EXPECT_NE(session.find("touchdown "), std::string::npos) << session;

    // A fresh data folder and nothing but the recording (its seed and level included).
    const ProgramRun replayed = Ballchain("--headless --input " + (dir / "session.txt").string() + " --data-dir " +
                                          (dir / "b").string() + " --trace " + (dir / "replayed.jsonl").string());
    ASSERT_EQ(replayed.status, 0) << replayed.output;
    // Seven state lines for seven seconds show that the traces compared next are not empty, and
    // the travel event further down shows that the run got as far as play.
    EXPECT_EQ(StateLines(dir / "played.jsonl").size(), 7u);
    EXPECT_EQ(ReadText(dir / "played.jsonl"), ReadText(dir / "replayed.jsonl"));
    EXPECT_NE(ReadText(dir / "played.jsonl").find("OnPlayerTravel"), std::string::npos);
}

TEST(HeadlessRun, UnusableInputAndRecordFilesStopTheRunBeforeItStarts) {
    TempDir dir;
    std::ofstream(dir / "bad.txt") << "hold 1 2\nfly 3\n";
    std::ofstream(dir / "replay.txt") << "seed 4\nframe 0.02\nhold 1 2\n";
    struct Case {
        std::string args;
        std::string message;
    };
    // The first three cases are input files: one absent, one with an unknown command, one mixing
    // two kinds of script. The last two are places no recording can be written to: a folder that
    // does not exist, and a path that is itself a folder.
    for (const Case& c : {
             Case{"--input " + (dir / "missing.txt").string(), "missing.txt"},
             Case{"--input " + (dir / "bad.txt").string(), "bad.txt: line 2: unknown command 'fly'"},
             Case{"--input " + (dir / "replay.txt").string(), "replay.txt: line 3: a script with frame lines"},
             Case{"--record " + (dir / "no/such/folder/s.txt").string(), "cannot write the session recording"},
             Case{"--record " + dir.path().string(), "cannot write the session recording"},
         }) {
        const ProgramRun run = Ballchain("--headless --seconds 1 " + c.args + " --data-dir " + (dir / "d").string() +
                                         " --trace " + (dir / "trace.jsonl").string());
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // All cases name the same trace file, so it must be absent after each of them; one run
        // that got far enough to open it would be noticed.
        EXPECT_FALSE(std::filesystem::exists(dir / "trace.jsonl")) << "nothing ran: " << c.args;
    }
}

// A level scene that is refused ends the run with an error exit, and --quiet never hides why.
TEST(HeadlessRun, ARefusedLevelSceneExitsNonZeroAndSaysWhyEvenWhenQuiet) {
    TempDir dir;
    std::filesystem::copy(BALLCHAIN_ASSET_DIR, dir / "assets", std::filesystem::copy_options::recursive);
    // The whole file is read and its stream closed within this statement, so writing to the same
    // path further down does not empty a file still being read.
    auto scene = nlohmann::json::parse(std::ifstream(dir / "assets/scenes/Level01.json"));
    // The level places its rig as an instance of a template. Adding a child named Chain changes
    // that part of the rig for this scene alone, so the error must name Level01.json. Without a
    // matching object the scene would stay valid and the status check would fail.
    for (auto& object : scene["objects"])
        if (object.value("instance", "") == "LevelRig")
            object["children"].push_back(
                {{"name", "Chain"}, {"components", {{{"type", "GameController"}, {"_maxSpeed", 0}}}}});
    std::ofstream(dir / "assets/scenes/Level01.json") << scene.dump();
    const ProgramRun run = Ballchain("--headless --quiet --level 1 --seconds 3 --assets " + (dir / "assets").string() +
                                     " --data-dir " + (dir / "data").string());
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("scenes/Level01.json"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("_maxSpeed"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("level number set to"), std::string::npos) << "--quiet keeps the chatter out";
}
