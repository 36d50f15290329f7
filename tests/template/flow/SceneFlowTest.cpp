/*
 * Runs the start-up, level and restart flow against simulated time. A test writes a build list and
 * scene files as JSON, or uses the scenes already there, starts the game at a build index, steps
 * seconds or frames, then checks the active scene, the recorded events or the log. The stored
 * level number links the tests to the code: it is set through PreferenceManager, PlayerPrefs or
 * the prefs file, and must be in place before the step in which SceneSystem picks its target.
 * Expected scenes are build indices, which differ from level numbers because the logo and loading
 * scenes come first.
 */
#include <gtest/gtest.h>

#include "flow/EventManager.h"
#include "flow/GameManager.h"
#include "flow/PreferenceManager.h"
#include "flow/SceneSystem.h"
#include "platform/Log.h"
#include "platform/files/Files.h"
#include "platform/files/PlayerPrefs.h"
#include "platform/loop/Time.h"
#include "platform/scenes/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "support/GameHarness.h"

namespace {
int ActiveIndex() { return SceneManager::GetActiveScene().buildIndex(); }

// A level scene whose SceneSystem has the given settings.
std::string LevelScene(const std::string& name, const std::string& extra = "") {
    // The text in `extra` lands directly behind the sceneType value, inside the same component
    // object. It must therefore be empty or begin with a comma, or the scene is no longer valid
    // JSON.
    return R"({"name": ")" + name + R"(", "objects": [
        {"name": "SceneSystem", "components": [{"type": "SceneSystem", "sceneType": "Game")" +
           extra + R"(}]},
        {"name": "PreferenceManager", "components": [{"type": "PreferenceManager"}]},
        {"name": "GameManager", "components": [{"type": "GameManager"}]}]})";
}

// Five scenes: logo, loading, three levels; the level scenes carry `extra` SceneSystem fields.
void WriteFiveScenes(GameHarness& game, const std::string& extra = "") {
    // The order fixes the build indices the tests expect: logo 0, loading 1, levels 2 to 4.
    game.WriteAsset("build.json", R"({"scenes": ["Logo.json", "Loading.json", "L1.json", "L2.json", "L3.json"]})");
    game.WriteAsset("Logo.json", R"({"objects": [
        {"name": "SceneSystem", "components": [{"type": "SceneSystem", "sceneType": "Logo"}]},
        {"name": "PreferenceManager", "components": [{"type": "PreferenceManager"}]}]})");
    game.WriteAsset("Loading.json", R"({"objects": [
        {"name": "SceneSystem", "components": [{"type": "SceneSystem", "sceneType": "Loading"}]},
        {"name": "PreferenceManager", "components": [{"type": "PreferenceManager"}]}]})");
    for (const char* level : {"L1", "L2", "L3"})
        game.WriteAsset(std::string(level) + ".json", LevelScene(level, extra));
}
}  // namespace

// No scene files are written here, so the expected 6 rests on a build list with five level scenes
// behind logo and loading: 2 + (5 - 1) = 6.
TEST(SceneFlow, StartUpRunsLogoThenLoadingThenTheStoredLevel) {
    GameHarness game;
    ASSERT_TRUE(game.Start(0));
    // Setting the level after Start is early enough, because it matters only when the loading
    // scene chooses its target.
    PlayerPrefs::SetInt("CurrentLevel", 5);
    EXPECT_EQ(ActiveIndex(), 0);
    game.Seconds(0.98);
    EXPECT_EQ(ActiveIndex(), 0) << "the logo stays at least one second";
    // 0.98 + 0.1 = 1.08 seconds, so the two checks enclose the one-second mark.
    game.Seconds(0.1);
    EXPECT_EQ(ActiveIndex(), 1);
    game.Seconds(0.45);
    EXPECT_EQ(ActiveIndex(), 1) << "the loading scene stays at least half a second";
    game.Seconds(0.2);
    EXPECT_EQ(ActiveIndex(), 6) << "level 5 of five level scenes is build index 6";
    // Three scenes have run but one start is recorded: the logo and loading scenes do not raise
    // it.
    EXPECT_EQ(game.events.Milestones(), (std::vector<std::string>{"OnSceneStart"}));
}

TEST(SceneFlow, LevelNumbersCycleThroughTheLevelScenes) {
    GameHarness game;
    WriteFiveScenes(game);
    ASSERT_TRUE(game.Start(2));
    struct Case {
        int level;
        int scene;
    };
    // The expected scene is 2 + (level - 1) % 3. Level 4 gives 2 + 0 = 2 and starts the second
    // round, level 5 gives 2 + 1 = 3, and level 7 gives 2 + 6 % 3 = 2.
    for (Case c : {Case{1, 2}, Case{2, 3}, Case{3, 4}, Case{4, 2}, Case{5, 3}, Case{7, 2}}) {
        PreferenceManager::SetCurrentLevel(c.level);
        EXPECT_EQ(SceneSystem::instance->SceneToLoad(), c.scene) << "level " << c.level;
    }
    PlayerPrefs::DeleteKey("CurrentLevel");
    EXPECT_EQ(PreferenceManager::CurrentLevel(), 1) << "first run";
    EXPECT_EQ(SceneSystem::instance->SceneToLoad(), 2);
}

TEST(SceneFlow, SingleSceneGameAlwaysLoadsTheFirstLevelScene) {
    GameHarness game;
    WriteFiveScenes(game, R"(, "singleSceneGame": true)");
    // Starting in scene 3 keeps the expected 2 from being simply the scene that is running.
    ASSERT_TRUE(game.Start(3));
    // Levels 2, 3 and 9 would give scenes 3, 4 and 4 in the cycle, so they show that the setting
    // overrides it.
    for (int level : {1, 2, 3, 9}) {
        PreferenceManager::SetCurrentLevel(level);
        EXPECT_EQ(SceneSystem::instance->SceneToLoad(), 2);
    }
}

// The scene switch waits for the end of the frame, so every handler of the raise still runs
// in the old scene, and the new scene starts with its own handlers only.
TEST(SceneFlow, SceneEndLoadsTheNextLevelAtTheEndOfThatFrame) {
    GameHarness game;
    WriteFiveScenes(game);
    ASSERT_TRUE(game.Start(2));
    // The first OnSceneStart has to be recorded before the raise, as the list at the end expects
    // it in front.
    game.Frames(2);
    // The target comes from the stored level, so it is changed before the raise: level 2 is scene
    // 3.
    PreferenceManager::SetCurrentLevel(2);
    EventManager::SceneEndEvent();
    EXPECT_EQ(ActiveIndex(), 2) << "the load waits for the end of the frame";
    game.Frames(1);
    EXPECT_EQ(ActiveIndex(), 3);
    // A handler left behind by the unloaded scene would make this 3.
    EXPECT_EQ(EventManager::OnSceneEnd.Count(), 2u) << "the recorder and the new scene's SceneSystem only";
    game.Frames(1);
    EXPECT_EQ(game.events.Milestones(), (std::vector<std::string>{"OnSceneStart", "OnSceneEnd", "OnSceneStart"}));
}

TEST(SceneFlow, InterstitialLoadingWaitsHalfASecondAndLoadsInTheBackground) {
    GameHarness game;
    WriteFiveScenes(game, R"(, "interstitialLoadingScene": true)");
    ASSERT_TRUE(game.Start(2));
    game.Frames(1);
    PreferenceManager::SetCurrentLevel(3);
    // A restart goes by the stored level and not by the running scene: level 3 gives 2 + 2 = 4,
    // although scene 2 is active.
    SceneSystem::instance->RestartGame();
    game.Seconds(0.46);
    EXPECT_EQ(ActiveIndex(), 2);
    game.Seconds(0.2);
    EXPECT_EQ(ActiveIndex(), 4);
}

TEST(SceneFlow, ASceneOfTypeNoneNeitherLoadsNorAnnounces) {
    GameHarness game;
    game.WriteAsset("build.json", R"({"scenes": ["A.json"]})");
    // The component has no sceneType, which leaves it at type None.
    game.WriteAsset("A.json", R"({"objects": [{"name": "S", "components": [{"type": "SceneSystem"}]}]})");
    ASSERT_TRUE(game.Start(0));
    // Three seconds outlast both the logo's second and the loading scene's half second, so a load
    // started by mistake would have shown by now.
    game.Seconds(3);
    EXPECT_EQ(ActiveIndex(), 0);
    EXPECT_TRUE(game.events.All().empty());
}

TEST(SceneFlow, DidWinIsFalseAtTheStartOfEveryLevel) {
    GameHarness game;
    WriteFiveScenes(game);
    ASSERT_TRUE(game.Start(2));
    game.Frames(1);
    EventManager::WinEvent();
    EXPECT_TRUE(GameManager::instance->didWin);
    EventManager::SceneEndEvent();
    // One frame carries out the switch at its end and the next runs the new scene, so the flag
    // read afterwards belongs to the next level.
    game.Frames(2);
    EXPECT_FALSE(GameManager::instance->didWin);
    EventManager::WinEvent();
    // A loss clears the flag within the same level too, without a scene change.
    EventManager::LoseEvent();
    EXPECT_FALSE(GameManager::instance->didWin);
}

TEST(SceneFlow, WithoutAnyPreferenceManagerTheLoadingSceneLoadsNothing) {
    GameHarness game;
    game.WriteAsset("build.json", R"({"scenes": ["Logo.json", "Loading.json", "L1.json"]})");
    game.WriteAsset("Logo.json", R"({"objects": []})");
    // Only L1 holds a PreferenceManager, and it is never reached, so the loading scene has no
    // level to go by.
    game.WriteAsset("Loading.json",
                    R"({"objects": [{"name": "S", "components": [{"type": "SceneSystem", "sceneType": "Loading"}]}]})");
    game.WriteAsset("L1.json", LevelScene("L1"));
    LogCapture log;
    ASSERT_TRUE(game.Start(1));
    game.Seconds(1);
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_TRUE(log.Contains("no PreferenceManager")) << log.Text();
}

TEST(SceneFlow, ABuildListWithoutLevelScenesIsReportedNotDividedByZero) {
    GameHarness game;
    // Two scenes less logo and loading leave 0 level scenes, which cannot be the divisor of the
    // level cycle.
    game.WriteAsset("build.json", R"({"scenes": ["Logo.json", "Loading.json"]})");
    game.WriteAsset("Logo.json", R"({"objects": [{"name": "P", "components": [{"type": "PreferenceManager"}]}]})");
    game.WriteAsset("Loading.json",
                    R"({"objects": [{"name": "S", "components": [{"type": "SceneSystem", "sceneType": "Loading"}]},
                                    {"name": "P", "components": [{"type": "PreferenceManager"}]}]})");
    LogCapture log;
    ASSERT_TRUE(game.Start(1));
    game.Seconds(1);
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_TRUE(log.Contains("no level scene")) << log.Text();
}

// What the store hands the flow is outside input: an older build, a hand edit or a damaged file
// may have put any number there. Below 1 is level 1 with a warning; past the type, the largest.
TEST(SceneFlow, AStoredLevelOutsideTheLevelNumbersIsClampedWithAWarning) {
    GameHarness game;
    WriteFiveScenes(game);
    ASSERT_TRUE(game.Start(2));
    // The stored value is text because it is pasted into the JSON as it stands, and 2147483648
    // does not fit an int.
    struct Case {
        const char* stored;
        int level;
        int scene;
        bool warns;
    };
    // The largest level still follows the cycle: 2147483646 is divisible by 3, so it lands on
    // scene 2. The last case is the valid one and must stay silent.
    for (Case c : {Case{"0", 1, 2, true}, Case{"-4", 1, 2, true}, Case{"-2147483648", 1, 2, true},
                   Case{"2147483648", 2147483647, 2, true}, Case{"2", 2, 3, false}}) {
        SCOPED_TRACE(c.stored);
        Files::WriteAtomically(game.dataDir() / "prefs.json", std::string(R"({"CurrentLevel": )") + c.stored + "}");
        // The file was changed behind the back of PlayerPrefs, so it has to be read again before
        // the level is asked for.
        PlayerPrefs::Reload();
        LogCapture log;
        EXPECT_EQ(PreferenceManager::CurrentLevel(), c.level);
        EXPECT_EQ(SceneSystem::instance->SceneToLoad(), c.scene);
        // Both calls above run under the same capture, yet one warning in total is expected.
        EXPECT_EQ(log.Count(LogLevel::Warning, "CurrentLevel"), c.warns ? 1 : 0) << log.Text();
    }
}

// A stored 0 once made the loading scene load itself (or the logo) for ever.
TEST(SceneFlow, AStoredLevelZeroStillReachesTheFirstLevelScene) {
    GameHarness game;
    WriteFiveScenes(game);
    Files::WriteAtomically(game.dataDir() / "prefs.json", R"({"CurrentLevel": 0})");
    PlayerPrefs::Reload();
    ASSERT_TRUE(game.Start(0));
    // Two seconds cover the logo's one second and the loading scene's half second.
    game.Seconds(2);
    EXPECT_EQ(ActiveIndex(), 2);
}
