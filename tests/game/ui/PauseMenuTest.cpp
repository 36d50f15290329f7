// The settings gear's menu pauses the game; Escape and a tap on the veil close it.
#include "ui/PauseMenu.h"

#include <gtest/gtest.h>

#include "chain/GameController.h"
#include "flow/SceneSystem.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/Pause.h"
#include "platform/loop/Time.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/SceneObjects.h"
#include "support/GameHarness.h"

namespace {
constexpr float kGearX = 46, kGearY = 912;  // top left of the 540 x 960 screen

class PauseMenuInLevel : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(game.Start(2));  // level 1
        game.Frames(5);
        menu = FindObjectOfType<PauseMenu>();
        ASSERT_NE(menu, nullptr);
    }
    void Tap(float x, float y) {
        game.Hold(x, y);
        game.Frames(1);
        game.Release(x, y);
        game.Frames(1);
    }
    void Escape() {
        InputFeed::KeyDown(KeyCode::Escape);
        game.Frames(1);
        InputFeed::KeyUp(KeyCode::Escape);
        game.Frames(1);
    }
    // Whether game time and the chain move over a quarter of a second of real time (level 1's
    // first hint zone, which waits for a hold, is four seconds of running away).
    bool Runs() {
        const double before = Time::time();
        const float z = GameController::instance->transform().position().z;
        game.Seconds(0.25);
        const bool moved = GameController::instance->transform().position().z != z;
        EXPECT_EQ(Time::time() > before, moved) << "game time and the chain agree";
        return moved;
    }

    GameHarness game;
    PauseMenu* menu = nullptr;
};
}  // namespace

TEST_F(PauseMenuInLevel, TheGearEscapeAndTheVeilOpenAndCloseTheMenuThatPausesTheGame) {
    auto gear = [](PauseMenuInLevel& t) { t.Tap(kGearX, kGearY); };
    auto veil = [](PauseMenuInLevel& t) { t.Tap(400, 300); };
    auto escape = [](PauseMenuInLevel& t) { t.Escape(); };
    const struct {
        const char* what;
        void (*act)(PauseMenuInLevel&);
        bool open;
    } kSteps[] = {
        {"the gear opens", gear, true},   {"the gear closes", gear, false}, {"Escape opens", escape, true},
        {"Escape closes", escape, false}, {"the gear opens", gear, true},   {"a tap on the veil closes", veil, false},
    };
    ASSERT_TRUE(Runs());
    const float slowest = GameController::instance->speed();
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.what);
        step.act(*this);
        EXPECT_EQ(menu->isOpen(), step.open);
        EXPECT_EQ(Pause::Has(PauseReason::Menu), step.open);
        EXPECT_EQ(Runs(), !step.open);
    }
    EXPECT_FLOAT_EQ(GameController::instance->speed(), slowest) << "no tap on the menu was a hold";
}

TEST_F(PauseMenuInLevel, AMenuLeftOpenByARestartDoesNotPauseTheNextLevel) {
    Tap(kGearX, kGearY);
    ASSERT_TRUE(Pause::IsPaused());
    SceneSystem::instance->RestartGame();
    game.Frames(3);
    EXPECT_FALSE(Pause::IsPaused());
    ASSERT_NE(FindObjectOfType<PauseMenu>(), nullptr);
    EXPECT_FALSE(FindObjectOfType<PauseMenu>()->isOpen());
    EXPECT_TRUE(Runs());
}
