/*
 * Runs small games built from generated scenes and checks what an SDKManager component reports to
 * the analytics and social services, and how window events and the social service's own screen
 * stop the game. The scene-based tests write their scenes first, start the harness at a build
 * index, then raise events and advance frames, because initialisation and scene changes need
 * frames to finish. Analytics are judged from the file the SDK writes, pausing from the resulting
 * time scale.
 */
#include "reporting/SDKManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "flow/EventManager.h"
#include "flow/PreferenceManager.h"
#include "flow/SceneSystem.h"
#include "platform/Log.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/loop/AppEvents.h"
#include "platform/loop/Pause.h"
#include "platform/loop/Time.h"
#include "platform/scenes/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/social/SocialSdk.h"
#include "support/GameHarness.h"

namespace {
int ActiveIndex() { return SceneManager::GetActiveScene().buildIndex(); }

// "start Level_007", "initialize", "build 1.6", ... for every line of the analytics file.
std::vector<std::string> AnalyticsCalls() {
    // Calls keep their file order, so a test can compare the whole sequence. A file that cannot be
    // opened gives an empty list, while a malformed line or a missing key throws and fails the
    // test.
    std::vector<std::string> calls;
    std::ifstream in(AnalyticsSdk::LogPath());
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        const std::string call = j.at("call");
        if (call == "progression")
            calls.push_back(j.at("status").get<std::string>() + " " + j.at("name").get<std::string>());
        else if (call == "build")
            calls.push_back("build " + j.at("build").get<std::string>());
        else
            calls.push_back(call);
    }
    return calls;
}

// A piece of the objects array without a trailing comma: the object before it ends in one, and
// `sdk` below brings its own leading comma.
const char* kManagers = R"(
        {"name": "PreferenceManager", "components": [{"type": "PreferenceManager"}]},
        {"name": "GameManager", "components": [{"type": "GameManager"}]})";

// Logo and loading scenes, and three level scenes; `logoSdk` / `levelSdk` put an SDKManager in them.
void WriteScenes(GameHarness& game, bool logoSdk, bool levelSdk) {
    const std::string sdk = R"(, {"name": "SDKManager", "components": [{"type": "SDKManager"}]})";
    // This order fixes the build indices the tests use: logo 0, loading 1, levels 2 to 4. The
    // loading scene gets no SDKManager in either setup.
    game.WriteAsset("build.json", R"({"scenes": ["Logo.json", "Loading.json", "L1.json", "L2.json", "L3.json"]})");
    game.WriteAsset("Logo.json", R"({"objects": [
        {"name": "SceneSystem", "components": [{"type": "SceneSystem", "sceneType": "Logo"}]}, )" +
                                     std::string(kManagers) + (logoSdk ? sdk : "") + "]}");
    game.WriteAsset("Loading.json", R"({"objects": [
        {"name": "SceneSystem", "components": [{"type": "SceneSystem", "sceneType": "Loading"}]}, )" +
                                        std::string(kManagers) + "]}");
    for (const char* level : {"L1", "L2", "L3"})
        game.WriteAsset(std::string(level) + ".json", R"({"objects": [
            {"name": "SceneSystem", "components": [{"type": "SceneSystem", "sceneType": "Game"}]}, )" +
                                                          std::string(kManagers) + (levelSdk ? sdk : "") + "]}");
}
}  // namespace

// Padding counts digits and leaves the sign out, so -5 becomes -005, where printf's %03d would
// give -05.
TEST(SDKManager, ProgressionNamesPadToThreeDigitsWithoutTruncating) {
    struct Case {
        int level;
        const char* name;
    };
    for (const Case& c : {Case{7, "Level_007"}, Case{42, "Level_042"}, Case{0, "Level_000"}, Case{1000, "Level_1000"},
                          Case{1234, "Level_1234"}, Case{-5, "Level_-005"}})
        EXPECT_EQ(SDKManager::ProgressionName(c.level), c.name);
}

TEST(SDKManager, LogoSceneStartsBothServicesAndLaterScenesReportActivations) {
    GameHarness game;
    WriteScenes(game, true, true);
    LogCapture log;
    ASSERT_TRUE(game.Start(0));
    EXPECT_FALSE(SocialSdk::IsInitialized()) << "the social init completes in a later frame";
    game.Frames(1);
    EXPECT_EQ(AnalyticsCalls(), (std::vector<std::string>{"build 1.6", "initialize", "initialize"}))
        << "off iOS the analytics are initialised twice in a row";
    EXPECT_TRUE(log.Contains("Analytics SDK initialized"));
    EXPECT_TRUE(SocialSdk::IsInitialized());
    EXPECT_EQ(SocialSdk::activationCount(), 1) << "the completion reports the activation";

    // Stored while the logo still waits, so the level scene finds it when it starts. Level 7
    // selects scene 2 + (7 - 1) % 3 = 2.
    PreferenceManager::SetCurrentLevel(7);
    game.Seconds(2.0);
    ASSERT_EQ(ActiveIndex(), 2);
    EXPECT_EQ(SocialSdk::activationCount(), 2) << "the level scene's manager, at its creation";
    EXPECT_EQ(AnalyticsCalls().back(), "start Level_007");
    EXPECT_TRUE(log.Contains("Event Debug Level Start Level_007")) << log.Text();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
}

TEST(SDKManager, EndEventsFollowTheWinFlagAndTheStoredLevel) {
    GameHarness game;
    WriteScenes(game, false, true);
    LogCapture log;
    ASSERT_TRUE(game.Start(4));
    // This must come before the first frame, because the start event names the stored level. Level
    // 3 belongs to scene 2 + (3 - 1) % 3 = 4, the one started above.
    PreferenceManager::SetCurrentLevel(3);
    game.Frames(1);  // the scene flow raises OnSceneStart before the first frame
    // Won, then the next-level button: the level is stored first, so the event names level 4.
    EventManager::WinEvent();
    PreferenceManager::SetCurrentLevel(4);
    EventManager::SceneEndEvent();
    game.Frames(2);
    EXPECT_EQ(ActiveIndex(), 2) << "level 4 is the first level scene again";
    // Level 4 lost, then the lose panel's button: the level stays.
    EventManager::LoseEvent();
    EventManager::SceneEndEvent();
    game.Frames(2);
    // The restart button reloads without an end event; the reloaded scene starts again.
    SceneSystem::instance->RestartGame();
    game.Frames(2);

    // The list is compared whole, so it also shows that a game begun in a level scene writes no
    // build or initialize line. The last two starts are the replay after the loss and the restart.
    EXPECT_EQ(AnalyticsCalls(), (std::vector<std::string>{"start Level_003", "complete Level_004", "start Level_004",
                                                          "fail Level_004", "start Level_004", "start Level_004"}));
    EXPECT_TRUE(log.Contains("Event Debug Level Win Level_004"));
    EXPECT_TRUE(log.Contains("Event Debug Level Fail Level_004"));
}

TEST(SDKManager, VisibilityPauseOutlivesTheLogoScenesManager) {
    GameHarness game;
    WriteScenes(game, true, false);
    ASSERT_TRUE(game.Start(0));
    game.Frames(2);
    AppEvents::Raise(AppEvent::Hidden);
    EXPECT_EQ(Pause::TimeScale(), 0.0f);
    // Longer than the 2 seconds that otherwise carry the game from logo to level, so staying on
    // scene 0 shows the pause at work.
    game.Seconds(3.0);
    EXPECT_EQ(ActiveIndex(), 0) << "the logo's wait stands still while the game is hidden";
    AppEvents::Raise(AppEvent::Shown);
    EXPECT_EQ(Pause::TimeScale(), 1.0f);
    game.Seconds(2.0);
    ASSERT_EQ(ActiveIndex(), 2) << "the logo scene and its manager are gone";

    AppEvents::Raise(AppEvent::Minimized);  // reaches no destroyed component (ASan would tell)
    EXPECT_EQ(Pause::TimeScale(), 0.0f);
    AppEvents::Raise(AppEvent::Restored);
    EXPECT_EQ(Pause::TimeScale(), 1.0f);
}

TEST(SDKManager, TheServiceHandingTheGameBackDoesNotRunAMinimisedWindow) {
    GameHarness game;
    WriteScenes(game, true, false);
    ASSERT_TRUE(game.Start(0));
    game.Frames(2);
    // The service's screen and the window overlap in both orders here: the game may run only once
    // both have let go, whichever does so last.
    SocialSdk::ShowOwnScreen(true);
    AppEvents::Raise(AppEvent::Minimized);
    SocialSdk::ShowOwnScreen(false);  // the service's screen closes while the window is down
    EXPECT_EQ(Pause::TimeScale(), 0.0f) << Pause::Describe();
    SocialSdk::ShowOwnScreen(true);
    AppEvents::Raise(AppEvent::Restored);  // the window comes back under a screen of the service
    EXPECT_EQ(Pause::TimeScale(), 0.0f) << Pause::Describe();
    SocialSdk::ShowOwnScreen(false);
    EXPECT_EQ(Pause::TimeScale(), 1.0f) << Pause::Describe();

    // A game frozen through the time scale (a hint zone waiting) stays frozen across the
    // service's screen: handing the game back restores no time scale.
    Time::setTimeScale(0.0f);
    SocialSdk::ShowOwnScreen(true);
    SocialSdk::ShowOwnScreen(false);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // No pause is held any more; the effective scale is 0 because the game's own scale is.
    EXPECT_EQ(Pause::TimeScale(), 0.0f) << Pause::Describe();
    Time::setTimeScale(1.0f);
}

TEST(SDKManager, FailedSocialInitIsLoggedAndTheNextSceneAsksAgain) {
    GameHarness game;
    WriteScenes(game, true, true);
    // Set before the start, because the logo scene's manager asks for the initialisation straight
    // away, and cleared below before the level scene loads, so that the second request succeeds.
    SocialSdk::SetInitFails(true);
    LogCapture log;
    ASSERT_TRUE(game.Start(0));
    game.Frames(2);
    EXPECT_TRUE(log.Contains("Failed to Initialize the social SDK"));
    SocialSdk::SetInitFails(false);
    game.Seconds(2.0);
    ASSERT_EQ(ActiveIndex(), 2);
    game.Frames(2);
    EXPECT_TRUE(SocialSdk::IsInitialized()) << "the level scene's manager initialised it again";
    // The failed attempt reported no activation; the single one comes from the level scene's
    // manager once its own request succeeds.
    EXPECT_EQ(SocialSdk::activationCount(), 1);
}
