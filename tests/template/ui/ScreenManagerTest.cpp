#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "UiFixture.h"
#include "flow/EventManager.h"
#include "flow/PreferenceManager.h"
#include "platform/Log.h"
#include "platform/files/PlayerPrefs.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/SceneManager.h"
#include "platform/scenes/SceneObjects.h"
#include "platform/text/TextLabel.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "ui/UIManager.h"

namespace {
// Three level scenes behind a logo and a loading scene, as in the game's build list.
class ScreenManager : public ::testing::Test {
protected:
    void SetUp() override {
        fixture.WriteScene("Logo", "Logo");
        fixture.WriteScene("Loading", "Loading");
        for (const char* level : {"LevelA", "LevelB", "LevelC"}) fixture.WriteScene(level, "Game");
        fixture.WriteBuildList({"Logo", "Loading", "LevelA", "LevelB", "LevelC"});
    }
    UIManager& ui() const { return fixture.ui(); }
    UiFixture fixture;
};
}  // namespace

// Each scene type shows its own canvas; a scene without a role keeps the template's state.
TEST_F(ScreenManager, ShowsTheCanvasOfTheScenesType) {
    struct Case {
        const char* sceneType;
        bool logo, loading, inGame;
    };
    const Case cases[] = {
        {"Logo", true, false, false},
        {"Loading", false, true, false},
        {"Game", false, false, true},
        {"None", false, false, false},  // as made in the template
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sceneType);
        UiFixture local;
        local.WriteScene("Only", c.sceneType);
        local.WriteBuildList({"Only"});
        ASSERT_TRUE(local.Start(0));
        EXPECT_EQ(local.ui().logoCanvas->activeSelf(), c.logo);
        EXPECT_EQ(local.ui().loadingCanvas->activeSelf(), c.loading);
        EXPECT_EQ(local.ui().inGameCanvas->activeSelf(), c.inGame);
    }
}

TEST_F(ScreenManager, LevelLabelShowsTheStoredLevelAndOneOnAFirstRun) {
    ASSERT_TRUE(fixture.Start(2));
    EXPECT_EQ(ui().levelNumberText->text(), "LEVEL 1");

    UiFixture seventh;
    seventh.WriteScene("Level", "Game");
    seventh.WriteBuildList({"Logo", "Loading", "Level"});
    PlayerPrefs::SetInt("CurrentLevel", 7);
    ASSERT_TRUE(seventh.Start(2));
    EXPECT_EQ(seventh.ui().levelNumberText->text(), "LEVEL 7");
}

TEST_F(ScreenManager, EveryWidgetOfTheTreeIsFoundInTheShippedTemplate) {
    ASSERT_TRUE(fixture.Start(2));
    EXPECT_TRUE(UIManager::CheckWidgetTree(ui().gameCanvas->transform()).empty());
    for (const Ref<Button>* b : {&ui().storeOpenButton, &ui().storeCloseButton, &ui().restartButton,
                                 &ui().skipLevelButton, &ui().settingsButton, &ui().startButtonFullScreen,
                                 &ui().startButtonSmall, &ui().nexLevelButton, &ui().loseLevelButton})
        EXPECT_TRUE(*b);
    EXPECT_TRUE(ui().totalCoinText);
    EXPECT_TRUE(ui().unlockedItemParent);
}

TEST_F(ScreenManager, EndScoreAddsUpAndShowsItsLabelOnTheFirstCall) {
    ASSERT_TRUE(fixture.Start(2));
    EXPECT_FALSE(ui().scoreText->gameObject().activeSelf());
    ui().SetEndGameScore(30);
    EXPECT_TRUE(ui().scoreText->gameObject().activeSelf());
    ui().SetEndGameScore(12);
    EXPECT_EQ(ui().endGameScore, 42);
    EXPECT_EQ(ui().scoreText->text(), "42");
    ui().SetEndGameScore(-50);
    EXPECT_EQ(ui().scoreText->text(), "-8");
}

// The handle turns with every travel report, whether or not the value changes.
TEST_F(ScreenManager, ProgressBarFollowsTheTravelAndItsHandleTurnsPerReport) {
    ASSERT_TRUE(fixture.Start(2));
    Slider& bar = *ui().inGameProgressPrent->GetComponentInChildren<Slider>();
    const float before = bar.handle()->localEulerAngles().z;
    for (int i = 0; i < 10; ++i) EventManager::PlayerTravel(0.25f);
    EXPECT_FLOAT_EQ(bar.value(), 0.25f);
    float turned = before - bar.handle()->localEulerAngles().z;
    if (turned < 0) turned += 360.0f;
    EXPECT_NEAR(turned, 3.0f, 1e-3f);
}

TEST_F(ScreenManager, GameOverHidesTheProgressAndTheLevelLabel) {
    ASSERT_TRUE(fixture.Start(2));
    EventManager::PlayerTravel(0.6f);
    EventManager::GameOver();
    EXPECT_FALSE(ui().inGameProgressPrent->activeSelf());
    EXPECT_FALSE(ui().levelNumberText->transform().parent()->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(ui().inGameProgressPrent->GetComponentInChildren<Slider>(true)->value(), 0.6f);
    EXPECT_FALSE(ui().winGameParent->activeSelf()) << "the panels wait for the win or the loss";
}

// Winning level 3: the next-level button stores 4 and ends the scene; the next scene is level 4's
// (the first level scene again, with three level scenes).
TEST_F(ScreenManager, NextLevelStoresTheFollowingLevelAndEndsTheScene) {
    PlayerPrefs::SetInt("CurrentLevel", 3);
    ASSERT_TRUE(fixture.Start(4));
    EventManager::WinEvent();
    fixture.game.Frames(1);
    fixture.game.events.Clear();
    fixture.Tap(*ui().nexLevelButton);
    EXPECT_EQ(PreferenceManager::CurrentLevel(), 4);
    EXPECT_EQ(fixture.game.events.Milestones(), (std::vector<std::string>{"OnSceneEnd", "OnSceneStart"}));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 2);
    EXPECT_EQ(ui().levelNumberText->text(), "LEVEL 4");
}

// At the largest level number one more does not fit. The number goes one cycle of level scenes
// back instead, so the scene that one more would select loads; with every level on one scene it
// stays.
TEST_F(ScreenManager, NextLevelAtTheLargestNumberGoesOnThroughTheSceneCycle) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* sceneSystemFields;
        int storedAfter, sceneAfter;
    };
    // Level kMax selects scene 2 + (kMax - 1) % 3 = 2; kMax - 2 selects scene 3, as kMax + 1 would.
    const Case kCases[] = {{"", kMax - 2, 3}, {R"("singleSceneGame": true)", kMax, 2}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.sceneSystemFields);
        fixture.sceneSystemFields = c.sceneSystemFields;
        SetUp();
        PlayerPrefs::SetInt("CurrentLevel", kMax);
        ASSERT_TRUE(fixture.Start(2));
        EventManager::WinEvent();
        fixture.game.Frames(1);
        fixture.Tap(*ui().nexLevelButton);
        EXPECT_EQ(PreferenceManager::CurrentLevel(), c.storedAfter);
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), c.sceneAfter);
        EXPECT_EQ(ui().levelNumberText->text(), "LEVEL " + std::to_string(c.storedAfter));
    }
}

TEST_F(ScreenManager, LoseButtonReplaysTheLevelAndRestartReloadsItWithoutAnyEvent) {
    PlayerPrefs::SetInt("CurrentLevel", 3);
    ASSERT_TRUE(fixture.Start(4));
    EventManager::LoseEvent();
    fixture.game.Frames(1);
    fixture.game.events.Clear();
    fixture.Tap(*ui().loseLevelButton);
    EXPECT_EQ(PreferenceManager::CurrentLevel(), 3);
    EXPECT_EQ(fixture.game.events.Milestones(), (std::vector<std::string>{"OnSceneEnd", "OnSceneStart"}));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 4);

    fixture.game.events.Clear();
    const UIManager* before = &ui();
    fixture.Tap(*ui().restartButton);
    EXPECT_NE(&ui(), before) << "the level scene was loaded again";
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 4);
    EXPECT_EQ(PreferenceManager::CurrentLevel(), 3);
    EXPECT_EQ(fixture.game.events.Milestones(), (std::vector<std::string>{"OnSceneStart"}));
}

// A double tap on a panel button while the scene flow waits before loading acts once: as written,
// the second press would skip an unplayed level and report a second completion.
TEST_F(ScreenManager, APanelButtonPressedTwiceBeforeTheSceneChangesActsOnce) {
    fixture.sceneSystemFields = R"("interstitialLoadingScene": true)";
    SetUp();
    PlayerPrefs::SetInt("CurrentLevel", 3);
    ASSERT_TRUE(fixture.Start(4));
    EventManager::WinEvent();
    fixture.game.Frames(1);
    fixture.game.events.Clear();
    fixture.DoubleTap(*ui().nexLevelButton);
    fixture.Tap(*ui().restartButton);
    EXPECT_EQ(PreferenceManager::CurrentLevel(), 4);
    EXPECT_EQ(fixture.game.events.Count("OnSceneEnd"), 1);
    fixture.game.Seconds(0.7);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 2);
    EXPECT_EQ(fixture.game.events.Count("OnSceneStart"), 1);
}

// Listeners made with the button survive; those added at run time are replaced by the manager's.
TEST_F(ScreenManager, RunTimeListenersAreReplacedAndEditorListenersKept) {
    ASSERT_TRUE(fixture.game.Start(2));
    Button& next = *FindObjectOfType<UIManager>()
                        ->gameCanvas->transform()
                        .Find("InGameCanvas/Free/WinPanel")
                        ->GetChild(1)
                        .gameObject()
                        .GetComponent<Button>();
    int editor = 0, runtime = 0;
    next.onClick.AddPersistentListener([&] { ++editor; });
    next.onClick.AddListener([&] { ++runtime; });
    fixture.game.Frames(1);  // the manager's first frame wires the buttons
    EXPECT_EQ(next.onClick.listenerCount(), 2);
    next.onClick.Invoke();
    EXPECT_EQ(editor, 1);
    EXPECT_EQ(runtime, 0);
    EXPECT_EQ(PreferenceManager::CurrentLevel(), 2);
}

TEST_F(ScreenManager, ASecondScreenManagerInTheSceneRemovesItself) {
    UiFixture twice;
    twice.WriteScene("Level", "Game", R"({"instance": "GameCanvas", "name": "Second"})");
    twice.WriteBuildList({"Logo", "Loading", "Level"});
    ASSERT_TRUE(twice.Start(2));
    EXPECT_EQ(FindObjectsOfType<UIManager>().size(), 1u);
    EXPECT_EQ(twice.ui().gameObject().name(), "GameCanvas");
    EventManager::WinEvent();
    EXPECT_TRUE(twice.ui().winGameParent->activeSelf());
}

// A widget tree without a child the manager looks up: the failure names the path and the scene,
// the lookups after it stay empty and the canvases are left alone; validation reports it.
TEST_F(ScreenManager, AMissingWidgetIsNamedWithItsPathAndScene) {
    const char* shipped = BALLCHAIN_ASSET_DIR "/templates/GameCanvas.json";
    std::string error;
    nlohmann::json canvas = *AssetDatabase::ReadJson(shipped, error);
    nlohmann::json& free = canvas["children"][2]["children"][0]["children"];
    free.erase(free.begin() + 5);  // 2/0/5, the lose panel
    fixture.WriteTemplate("BrokenCanvas", canvas.dump());
    fixture.WriteScene("Broken", "Game", "", "BrokenCanvas");
    fixture.WriteBuildList({"Logo", "Loading", "Broken"});

    LogCapture log;
    ASSERT_TRUE(fixture.Start(2));
    EXPECT_EQ(log.Count(LogLevel::Error, "scene 'Broken'"), 1) << log.Text();
    EXPECT_TRUE(log.Contains("no child at 2/0/5 (loseGameParent)")) << log.Text();
    EXPECT_TRUE(ui().winGameParent) << "looked up before the missing one";
    EXPECT_FALSE(ui().levelNumberText) << "looked up after it";
    EXPECT_FALSE(ui().inGameCanvas->activeSelf()) << "the canvases are not set";

    const std::vector<std::string> problems = AssetDatabase::ValidateAll();
    auto reported = [&](const std::string& file) {
        for (const std::string& p : problems)
            if (p.find(file) == 0 && p.find("no child at 2/0/5 (loseGameParent)") != std::string::npos &&
                p.find("no child at 2/0/5/1 (loseLevelButton)") == std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(reported("scenes/Broken.json")) << ::testing::PrintToString(problems);
    EXPECT_TRUE(reported("templates/BrokenCanvas.json")) << ::testing::PrintToString(problems);
    for (const std::string& p : problems)
        EXPECT_EQ(p.find("GameCanvas.json"), std::string::npos) << "the shipped template is whole: " << p;
}

// The win and the lose panel slide in from 400 pixels to the right within a second; their
// button turns transparent at once and fades in during the following second.
TEST_F(ScreenManager, EndPanelsSlideInAndFadeTheirButtonInAfterASecond) {
    struct Case {
        const char* name;
        void (*raise)();
        Ref<GameObject> UIManager::*parent;
    };
    const Case cases[] = {{"win", &EventManager::WinEvent, &UIManager::winGameParent},
                          {"lose", &EventManager::LoseEvent, &UIManager::loseGameParent}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(fixture.Start(2));
        GameObject& parent = *(ui().*c.parent);
        EXPECT_FALSE(parent.activeSelf());
        c.raise();
        EXPECT_TRUE(parent.activeSelf());
        Transform& panel = parent.transform().GetChild(2);
        Image& button = *parent.transform().GetChild(1).gameObject().GetComponent<Image>();
        EXPECT_TRUE(button.fadeChildren()) << "the button's label fades with it";
        const float rest = 270.0f;  // the panel is centred on the 540-pixel screen
        EXPECT_NEAR(panel.position().x, rest + 400.0f, 1e-3f);
        fixture.game.Frames(1);
        EXPECT_EQ(button.alpha(), 0.0f);
        fixture.game.Seconds(0.9);
        EXPECT_LT(panel.position().x - rest, 8.0f) << "exponential ease-out: nearly there";
        EXPECT_EQ(button.alpha(), 0.0f) << "the fade waits a second";
        fixture.game.Seconds(0.2);
        EXPECT_NEAR(panel.position().x, rest, 1e-3f);
        EXPECT_GT(button.alpha(), 0.0f);
        fixture.game.Seconds(1.0);
        EXPECT_EQ(button.alpha(), 1.0f);
    }
}

namespace {
TextLabel& Popup(const UIManager& ui) {
    return *ui.gameCanvas->transform().Find("InGameCanvas/Hud/Play/BallPopup")->gameObject().GetComponent<TextLabel>();
}
}  // namespace

// The pop-up rises 200 pixels while it fades in, stays, and fades out between 1.21 and 1.51 s.
TEST_F(ScreenManager, BallPopupRisesFadesInAndOut) {
    ASSERT_TRUE(fixture.Start(2));
    TextLabel& label = Popup(ui());
    EXPECT_EQ(label.alpha(), 0.0f) << "hidden before the first gate";
    const float rest = label.transform().position().y;
    EventManager::BallAugment(3);
    EXPECT_EQ(label.text(), "+3 BALLS!");
    EXPECT_NEAR(label.transform().position().y, rest - 200.0f, 1e-3f);
    fixture.game.Seconds(1.05);
    EXPECT_NEAR(label.transform().position().y, rest, 1e-3f);
    EXPECT_EQ(label.alpha(), 1.0f);
    fixture.game.Seconds(0.1);
    EXPECT_EQ(label.alpha(), 1.0f) << "visible until 1.21 s";
    fixture.game.Seconds(0.4);
    EXPECT_EQ(label.alpha(), 0.0f);

    EventManager::BallAugment(0);
    EXPECT_EQ(label.text(), "+0 BALLS!");
}

// A second gate 0.5 s after the first: the first pop-up's fades stop and the label turns
// transparent at once, the text and a new rise start, and the first rise runs on.
TEST_F(ScreenManager, ASecondPopupWithinHalfASecondRestartsTheFadesButNotTheFirstRise) {
    ASSERT_TRUE(fixture.Start(2));
    TextLabel& label = Popup(ui());
    EventManager::BallAugment(3);
    fixture.game.Seconds(0.5);
    EXPECT_GT(label.alpha(), 0.3f);
    const float midway = label.transform().position().y;
    EventManager::BallAugment(12);
    EXPECT_EQ(label.text(), "+12 BALLS!");
    EXPECT_NEAR(label.transform().position().y, midway - 200.0f, 1e-3f);
    fixture.game.Frames(1);
    EXPECT_LT(label.alpha(), 0.05f);
    EXPECT_EQ(Tween::Kill(label.transform()), 2) << "both rises are running";
}

// The loading canvas's bar and percentage grow while the level loads, never go back, and say
// the same.
TEST_F(ScreenManager, LoadingCanvasShowsTheLoadGrowing) {
    ASSERT_TRUE(fixture.Start(1));
    const TextLabel& percent = *ui().loadingCanvas->transform().Find("Percent")->gameObject().GetComponent<TextLabel>();
    const Slider& bar = *ui().loadingCanvas->GetComponentInChildren<Slider>();
    float last = 0.0f;
    int frames = 0;
    while (SceneManager::GetActiveScene().buildIndex() == 1 && ++frames < 200) {
        EXPECT_GE(bar.value(), last);
        last = bar.value();
        EXPECT_EQ(percent.text(), "LOADING " + std::to_string(int(std::floor(last * 100 + 0.5f))) + "%");
        fixture.game.Frames(1);
    }
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 2) << "the level arrived";
    EXPECT_GT(last, 0.5f);
    EXPECT_LE(last, 0.9f);
}
