// The autoplayer plays real levels headless through the input, as a player would.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "autoplay/Autoplayer.h"
#include "flow/PreferenceManager.h"
#include "platform/Log.h"
#include "platform/app/AppOptions.h"
#include "platform/app/HeadlessApp.h"
#include "platform/files/Files.h"
#include "platform/files/PlayerPrefs.h"
#include "platform/loop/Application.h"
#include "platform/loop/Engine.h"
#include "platform/scenes/AssetDatabase.h"
#include "support/Command.h"
#include "support/FirstLevels.h"
#include "support/TempDir.h"

namespace {
// The score-hole demonstration level: a hold hint near the start, a release hint, gates,
// posts, crates, two rows of roots and S-bends lined with posts.
constexpr int kPieceLevel = 4;

struct Played {
    std::vector<LevelResult> levels;
    std::string json;
    int storedLevel = 0;
    bool quitByItself = false;
    std::string log;
};

Played Play(const std::string& policy, int level, double seconds, int levelsToPlay = 1, std::uint64_t seed = 5) {
    TempDir dir;
    const FirstLevels levels;
    std::string error;
    Autoplayer::Settings settings;
    settings.policy = *AutoplayPolicy::Parse(policy, error);
    settings.seed = seed;
    settings.levelsToPlay = levelsToPlay;
    auto autoplayer = std::make_shared<Autoplayer>(settings);
    AppOptions options;
    options.assetDir = levels.assets().string();
    options.dataDir = (dir / "data").string();
    PreferenceManager::ConnectStartUp();  // --level is stored as the game stores it
    options.level = level;
    options.seed = seed;
    options.timeLimit = seconds;
    options.quiet = true;
    options.inputDriver = autoplayer;
    LogCapture log;
    Application::ClearQuit();
    const int exitCode = RunHeadless(options);
    Played run;
    run.quitByItself = Application::quitRequested();
    run.storedLevel = PlayerPrefs::GetInt("CurrentLevel", 1);
    Application::ClearQuit();
    Engine::Reset();
    AssetDatabase::SetRoot(BALLCHAIN_ASSET_DIR);
    Log::SetEcho(true);
    EXPECT_EQ(exitCode, 0) << log.Text();
    run.levels = autoplayer->results();
    run.json = autoplayer->ResultsJson();
    run.log = log.Text();
    return run;
}
}  // namespace

TEST(AutoplayPolicy, ReadsThePoliciesAndRefusesAnythingElse) {
    struct Case {
        const char* text;
        bool ok;
        AutoplayPolicy::Kind kind;
        double chance;
        const char* message;
    };
    using K = AutoplayPolicy::Kind;
    for (const Case& c : {Case{"hold", true, K::Hold, 0, ""}, Case{"release", true, K::Release, 0, ""},
                          Case{"smart", true, K::Smart, 0, ""}, Case{"noisy:0.25", true, K::Noisy, 0.25, ""},
                          Case{"noisy:0", true, K::Noisy, 0, ""}, Case{"noisy:1", true, K::Noisy, 1, ""},
                          Case{"noisy:1.5", false, K::Hold, 0, "must be a number from 0 to 1"},
                          Case{"noisy:-0.1", false, K::Hold, 0, "must be a number from 0 to 1"},
                          Case{"noisy:", false, K::Hold, 0, "must be a number from 0 to 1"},
                          Case{"noisy:0.5x", false, K::Hold, 0, "must be a number from 0 to 1"},
                          Case{"noisy:nan", false, K::Hold, 0, "must be a number from 0 to 1"},
                          Case{"clever", false, K::Hold, 0, "unknown policy 'clever'"},
                          Case{"", false, K::Hold, 0, "unknown policy ''"}}) {
        std::string error;
        const std::optional<AutoplayPolicy> p = AutoplayPolicy::Parse(c.text, error);
        ASSERT_EQ(p.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(p->kind, c.kind) << c.text;
            EXPECT_DOUBLE_EQ(p->wrongChance, c.chance) << c.text;
            EXPECT_EQ(p->Name(), c.text);
        } else {
            EXPECT_NE(error.find(c.message), std::string::npos) << c.text << ": " << error;
        }
    }
}

TEST(AutoplayCommandLine, RefusesBadPoliciesAndLoneSettings) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c : {Case{{"--autoplay", "clever"}, "--autoplay: unknown policy 'clever'"},
                          Case{{"--autoplay", "noisy:2"}, "--autoplay: 'noisy:2': the chance"},
                          Case{{"--autoplay"}, "--autoplay needs a value"},
                          Case{{"--autoplay", "smart", "--autoplay-levels", "-1"}, "is not a number of levels"},
                          Case{{"--autoplay-levels", "2"}, "need --autoplay"},
                          Case{{"--autoplay-result", "r.json"}, "need --autoplay"}}) {
        const CommandLine result = ParseCommandLine(c.args);
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
    const CommandLine ok = ParseCommandLine({"--autoplay", "noisy:0.1", "--autoplay-levels", "3"});
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    EXPECT_EQ(ok.autoplay->kind, AutoplayPolicy::Kind::Noisy);
    EXPECT_EQ(ok.autoplayLevels, 3);
}

// A hint zone stands the game still until the player does what it asks: the hold policy meets
// a release hint, the release policy a hold hint. Both go through without the game standing
// still for longer than a few frames, and reach the end zone.
TEST(Autoplayer, EveryPolicyDoesWhatTheHintZonesAsk) {
    for (const char* policy : {"hold", "release", "smart", "noisy:0.5"}) {
        const Played run = Play(policy, kPieceLevel, 150.0);
        ASSERT_FALSE(run.levels.empty()) << policy << "\n" << run.log;
        const LevelResult& level = run.levels.front();
        EXPECT_TRUE(level.reachedEndZone) << policy;
        EXPECT_LT(level.endZoneClock - level.endZoneTime, 0.25) << policy << ": the game stood still";
    }
}

// Holding throughout rushes the peg-board demo's closing zigzag and loses; smart lets go
// before it and wins; release wins too but is slower than smart.
TEST(Autoplayer, SmartIsSaferThanHoldAndFasterThanRelease) {
    constexpr int kZigzagLevel = 5;
    const Played hold = Play("hold", kZigzagLevel, 150.0);
    const Played smart = Play("smart", kZigzagLevel, 150.0);
    const Played release = Play("release", kZigzagLevel, 250.0);
    ASSERT_TRUE(hold.levels.size() == 1 && smart.levels.size() == 1 && release.levels.size() == 1);
    EXPECT_FALSE(hold.levels[0].won);
    EXPECT_TRUE(smart.levels[0].won) << smart.log;
    EXPECT_TRUE(smart.levels[0].reachedEndZone);
    EXPECT_TRUE(release.levels[0].reachedEndZone);
    EXPECT_LT(smart.levels[0].endZoneTime, release.levels[0].endZoneTime);
}

// At a level's end the autoplayer taps the panel's button where it shows: a won level stores
// the next level number and the next scene is played; the run ends by itself after the
// levels it was asked to play.
TEST(Autoplayer, TapsThePanelButtonAndEndsTheRunAfterItsLevels) {
    const Played run = Play("smart", 1, 300.0, 2);
    ASSERT_EQ(run.levels.size(), 2u) << run.log;
    EXPECT_TRUE(run.quitByItself) << "the run should end once two levels have ended, not at its time limit";
    int wins = 0;
    for (const LevelResult& level : run.levels) {
        EXPECT_TRUE(level.ended);
        wins += level.won;
    }
    EXPECT_EQ(run.levels[0].level, 1);
    EXPECT_EQ(run.levels[1].level, run.levels[0].won ? 2 : 1);
    EXPECT_EQ(run.storedLevel, 1 + wins);
}

// Noisy play is reproducible from its seed, and with no chance of a wrong choice it is smart
// (as separate runs of the program, the way the balancing report plays).
TEST(Autoplayer, NoisyPlayRepeatsForItsSeedAndWithoutNoiseIsSmart) {
    TempDir dir;
    int n = 0;
    auto play = [&](const std::string& policy) {
        const std::string name = std::to_string(n++);
        const CommandResult run = RunCommand(std::string(BALLCHAIN_BINARY_DIR) +
                                             "/src/ballchain --headless --quiet --level 2 --seed 11 --data-dir " +
                                             ShellQuote((dir / name).string()) + " --autoplay " + policy +
                                             " --autoplay-result " + ShellQuote((dir / (name + ".json")).string()));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        nlohmann::json result = nlohmann::json::parse(Files::ReadAll(dir / (name + ".json")));
        result.erase("policy");
        return result;
    };
    const nlohmann::json noisy = play("noisy:0.4");
    EXPECT_EQ(play("noisy:0.4"), noisy);
    EXPECT_EQ(play("noisy:0"), play("smart"));
    EXPECT_NE(noisy, play("smart")) << "four choices in ten wrong should change the level";
}

TEST(Autoplayer, TheProgramRefusesABadPolicyWithExitCode2) {
    for (const char* policy : {"clever", "noisy:1.01"}) {
        const CommandResult run =
            RunCommand(std::string(BALLCHAIN_BINARY_DIR) + "/src/ballchain --headless --autoplay " + policy + " 2>&1");
        EXPECT_EQ(run.exitCode, 2) << policy;
        EXPECT_NE(run.output.find("--autoplay:"), std::string::npos) << run.output;
    }
}
