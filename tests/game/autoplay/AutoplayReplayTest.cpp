// An autoplayed run, recorded, replays as the same run: in another process, and in the same one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/Autoplayer.h"
#include "flow/EventTrace.h"
#include "flow/PreferenceManager.h"
#include "platform/Log.h"
#include "platform/app/AppOptions.h"
#include "platform/app/HeadlessApp.h"
#include "platform/files/Files.h"
#include "platform/loop/Application.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/scenes/AssetDatabase.h"
#include "support/Command.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {
std::vector<nlohmann::json> ReadTrace(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::vector<nlohmann::json> Lines(const std::vector<nlohmann::json>& trace, const std::string& type,
                                  const std::string& name = "") {
    std::vector<nlohmann::json> out;
    for (const auto& line : trace)
        if (line["type"] == type && (name.empty() || line["name"] == name)) out.push_back(line);
    return out;
}

// How the level ended, as the trace tells it: the first win or loss, whether the end zone came
// before it, and the score the level scene showed last (a peg-board hole adds its score after
// the win that its ball brought).
std::string LevelEnd(const std::vector<nlohmann::json>& trace) {
    bool endZone = false, levelScene = false;
    long total = 0;
    std::string end = "no end";
    for (const auto& line : trace) {
        if (line["type"] == "scene") {
            if (end != "no end") break;
            levelScene = line["index"].get<int>() >= 2;
        }
        if (line["type"] != "event" || !levelScene) continue;
        const std::string name = line["name"];
        if (name == "OnGameOver") endZone = true;
        if (name == "SetEndGameScore") total = line["total"];
        if ((name == "OnWin" || name == "OnLose") && end == "no end")
            end = name + (endZone ? " after the end zone" : " before the end zone") + " in frame " +
                  std::to_string(line["frame"].get<long>());
    }
    return end + ", score " + std::to_string(total);
}

int RunProgram(const std::string& args) {
    const CommandResult run =
        RunCommand(std::string(BALLCHAIN_BINARY_DIR) + "/src/ballchain --headless --quiet " + args);
    EXPECT_EQ(run.exitCode, 0) << args << "\n" << run.output;
    return run.exitCode;
}
}  // namespace

// The player's run is the autoplayer's, recorded; the replay is a second process fed nothing
// but the recording, in a fresh data folder. Both traces agree line by line (the state lines
// hash every body), the replay ends the level the same way, and every press the autoplayer
// made changed the chain's springs in the frame it was made for, not a frame later.
TEST(AutoplayRecording, ARecordedRunReplaysInAnotherProcessAsTheSameRun) {
    struct Case {
        const char* policy;
        int level;
        int seed;
    };
    for (const Case& c : {Case{"smart", 1, 7}, Case{"noisy:0.3", 2, 3}}) {
        SCOPED_TRACE(c.policy);
        TempDir dir;
        const std::string session = ShellQuote((dir / "session.txt").string());
        ASSERT_EQ(
            RunProgram("--level " + std::to_string(c.level) + " --seed " + std::to_string(c.seed) + " --autoplay " +
                       c.policy + " --autoplay-result " + ShellQuote((dir / "result.json").string()) + " --record " +
                       session + " --data-dir " + ShellQuote((dir / "played").string()) + " --trace " +
                       ShellQuote((dir / "played.jsonl").string())),
            0);
        ASSERT_EQ(RunProgram("--input " + session + " --data-dir " + ShellQuote((dir / "replayed").string()) +
                             " --trace " + ShellQuote((dir / "replayed.jsonl").string())),
                  0);

        const auto played = ReadTrace(dir / "played.jsonl"), replayed = ReadTrace(dir / "replayed.jsonl");
        const auto playedStates = Lines(played, "state"), replayedStates = Lines(replayed, "state");
        ASSERT_GT(playedStates.size(), 10u) << "the level played for more than a few seconds";
        ASSERT_EQ(playedStates.size(), replayedStates.size());
        for (std::size_t i = 0; i < playedStates.size(); ++i)
            ASSERT_EQ(playedStates[i], replayedStates[i]) << "state line " << i;
        EXPECT_EQ(played, replayed) << "every event in the same frame with the same payload";

        const nlohmann::json result = nlohmann::json::parse(Files::ReadAll(dir / "result.json"));
        ASSERT_EQ(result["levels"].size(), 1u);
        const nlohmann::json& level = result["levels"][0];
        ASSERT_TRUE(level["ended"].get<bool>());
        const std::string end = LevelEnd(played);
        EXPECT_EQ(end.rfind(level["won"].get<bool>() ? "OnWin" : "OnLose", 0), 0u) << end;
        EXPECT_NE(end.find("score " + std::to_string(level["score"].get<long>())), std::string::npos) << end;
        EXPECT_EQ(LevelEnd(replayed), end);
        EXPECT_EQ(Lines(replayed, "scene").size(), Lines(played, "scene").size())
            << "the replay taps the panel button too, and the next scene loads";

        // The springs' multiplier (the speed event's second value) rises in every frame of play
        // that is held and falls in every released one, so a press shows in its own frame.
        std::map<long, std::pair<double, double>> springs;  // frame -> (game time, multiplier)
        for (const auto& e : Lines(played, "event", "OnSpeedChanges"))
            springs[e["frame"].get<long>()] = {e["time"].get<double>(), e["normalizedInput"].get<double>()};
        std::istringstream recording(Files::ReadAll(dir / "session.txt"));
        long frames = 0;
        int checked = 0;
        for (std::string line; std::getline(recording, line);) {
            std::istringstream words(line);
            std::string word;
            words >> word;
            if (word == "frame") ++frames;
            if (word != "down" && word != "up") continue;
            const long frame = frames + 1;  // fed before the frame that follows it
            const auto now = springs.find(frame), before = springs.find(frame - 1);
            if (now == springs.end() || before == springs.end()) continue;  // not a frame of play
            if (now->second.first <= before->second.first) continue;        // game time stood still
            ++checked;
            if (word == "down")
                EXPECT_GT(now->second.second, before->second.second) << "press before frame " << frame;
            else
                EXPECT_LT(now->second.second, before->second.second) << "release before frame " << frame;
        }
        EXPECT_GE(checked, 2) << "the autoplayer pressed and released during play";
    }
}

// --trace only watches: the same autoplayed start of a level, traced and untraced, leaves every
// object of the level scene where the other left it. The trace's first state line comes in the
// logo scene, before any body exists; reading the bodies there must not bring the physics world
// into being ahead of the level (it would step through the logo and loading frames and meet the
// level's bodies in another order).
TEST(AutoplayRecording, ATracedRunPlaysAsTheSameRunUntraced) {
    TempDir dir;
    const std::string run = "--level 5 --seed 6 --autoplay smart --seconds 4 --snapshot ";
    ASSERT_EQ(RunProgram(run + ShellQuote((dir / "untraced.json").string()) + " --data-dir " +
                         ShellQuote((dir / "untraced").string())),
              0);
    ASSERT_EQ(
        RunProgram(run + ShellQuote((dir / "traced.json").string()) + " --data-dir " +
                   ShellQuote((dir / "traced").string()) + " --trace " + ShellQuote((dir / "trace.jsonl").string())),
        0);

    const auto trace = ReadTrace(dir / "trace.jsonl");
    const auto levelLoad = std::find_if(trace.begin(), trace.end(), [](const nlohmann::json& line) {
        return line["type"] == "scene" && line["index"] == 6;
    });
    ASSERT_NE(levelLoad, trace.end()) << "the level scene loaded";
    EXPECT_NE(
        std::find_if(trace.begin(), levelLoad, [](const nlohmann::json& line) { return line["type"] == "state"; }),
        levelLoad)
        << "a state line was written before the level's bodies existed";

    const nlohmann::json untraced = nlohmann::json::parse(Files::ReadAll(dir / "untraced.json"));
    const nlohmann::json traced = nlohmann::json::parse(Files::ReadAll(dir / "traced.json"));
    ASSERT_GT(untraced["objects"].size(), 20u) << "the snapshot holds the level's chain and pieces";
    ASSERT_EQ(traced["objects"].size(), untraced["objects"].size());
    for (std::size_t i = 0; i < untraced["objects"].size(); ++i)
        ASSERT_EQ(traced["objects"][i], untraced["objects"][i]) << "object " << i;
}

// Watches the autoplayer: the frame each of its presses was made for (the one stepped next).
class PressWatch final : public InputDriver {
public:
    explicit PressWatch(std::shared_ptr<Autoplayer> player) : player_(std::move(player)) {}
    void Decide(double realSeconds, std::vector<Press>& presses) override {
        const std::size_t before = presses.size();
        player_->Decide(realSeconds, presses);
        for (std::size_t i = before; i < presses.size(); ++i)
            made.emplace_back(Time::frameCount() + 1, presses[i].down);
    }
    std::vector<std::pair<long, bool>> made;  // (frame, down)

private:
    std::shared_ptr<Autoplayer> player_;
};

struct SpringWatch {
    static inline std::map<long, std::pair<double, float>> frames;  // frame -> (game time, multiplier)
    static void Sink(const char* name, const nlohmann::json& payload) {
        if (std::string(name) == "OnSpeedChanges")
            frames[Time::frameCount()] = {Time::time(), payload["normalizedInput"].get<float>()};
    }
};

// Engine::Reset leaves nothing of one run that changes the next: the same level, seed and
// policy played twice in one process leave the same trace, end zone and panel included. And
// each press the autoplayer makes reaches the chain in the frame it was made for: the springs'
// multiplier rises in that frame on a press and falls on a release.
TEST(AutoplayRecording, TwoRunsInOneProcessAreTheSameRunAndPressesLandInTheirFrame) {
    TempDir dir;
    std::vector<std::string> traces, results;
    EventTrace::Install(SpringWatch::Sink);
    for (int i = 0; i < 2; ++i) {
        std::string error;
        Autoplayer::Settings settings;
        settings.policy = *AutoplayPolicy::Parse("smart", error);
        settings.seed = 9;
        settings.levelsToPlay = 1;
        auto autoplayer = std::make_shared<Autoplayer>(settings);
        auto watch = std::make_shared<PressWatch>(autoplayer);
        SpringWatch::frames.clear();
        AppOptions options;
        options.dataDir = (dir / ("data" + std::to_string(i))).string();
        PreferenceManager::ConnectStartUp();  // --level is stored as the game stores it
        options.level = 2;
        options.seed = 9;
        options.timeLimit = 300.0;
        options.quiet = true;
        options.traceFile = (dir / ("trace" + std::to_string(i) + ".jsonl")).string();
        options.inputDriver = watch;
        Application::ClearQuit();
        EXPECT_EQ(RunHeadless(options), 0);
        Application::ClearQuit();
        Engine::Reset();
        AssetDatabase::SetRoot(BALLCHAIN_ASSET_DIR);
        Log::SetEcho(true);
        ASSERT_EQ(autoplayer->results().size(), 1u);
        EXPECT_TRUE(autoplayer->results()[0].ended);
        results.push_back(autoplayer->ResultsJson());
        traces.push_back(Files::ReadAll(*options.traceFile));

        int checked = 0;
        for (const auto& [frame, down] : watch->made) {
            const auto now = SpringWatch::frames.find(frame), before = SpringWatch::frames.find(frame - 1);
            if (now == SpringWatch::frames.end() || before == SpringWatch::frames.end()) continue;
            if (now->second.first <= before->second.first) continue;  // game time stood still
            ++checked;
            if (down)
                EXPECT_GT(now->second.second, before->second.second) << "press made for frame " << frame;
            else
                EXPECT_LT(now->second.second, before->second.second) << "release made for frame " << frame;
        }
        EXPECT_GE(checked, 2) << "the autoplayer pressed and released during play";
    }
    EventTrace::Install(nullptr);
    EXPECT_GT(Lines(ReadTrace(dir / "trace0.jsonl"), "state").size(), 10u);
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(results[0], results[1]);
}
