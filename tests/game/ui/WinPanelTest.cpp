// The win panel's verdict on the run, on the rig level (eight balls) with the game's interface.
#include <gtest/gtest.h>

#include <string>

#include "chain/Balls.h"
#include "chain/GameController.h"
#include "flow/EventManager.h"
#include "flow/PreferenceManager.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/text/TextLabel.h"
#include "support/ChainFixture.h"
#include "ui/WinPanel.h"

TEST(WinPanelStars, FollowTheShareOfBallsKept) {
    struct Case {
        float share;
        int stars;
    };
    const Case cases[] = {{1.0f, 3}, {0.65f, 3}, {0.64f, 2}, {0.4f, 2}, {0.39f, 1}, {0.0f, 1}};
    for (const Case& c : cases) EXPECT_EQ(WinPanel::StarsFor(c.share, 0.4f, 0.65f), c.stars) << c.share;
}

namespace {
const std::string kCard = "GameCanvas/InGameCanvas/Free/WinPanel/Card";

// Loses `lost` of the rig's eight balls on the way, reaches the end zone and wins level 7.
struct WinRun {
    void Win(int lost) {
        ASSERT_TRUE(chain.LoadRigLevel());
        PreferenceManager::SetCurrentLevel(7);
        chain.game.Frames(10);
        for (int i = 0; i < lost; ++i) chain.controller().activeBalls()[0]->GetComponent<Balls>()->PopDeath();
        chain.game.Frames(2);
        EventManager::GameOver();
        EventManager::WinEvent();
    }
    std::string Text(const std::string& path) const {
        return chain.Find(kCard + "/" + path)->GetComponent<TextLabel>()->text();
    }
    float FillScale(const char* star) const {
        return chain.Find(kCard + "/Stars/" + star + "/Fill")->transform().localScale().x;
    }
    ChainFixture chain;
};
}  // namespace

// Stars, message and detail fit the run; the ribbon names the level.
TEST(WinPanelAfterARun, SaysHowTheRunWent) {
    struct Case {
        int lost;
        int stars;
        const char* message;
        const char* detail;
    };
    const Case cases[] = {
        {0, 3, "Flawless!", "All 8 balls made it"},
        {2, 3, "Great run!", "6 of 8 balls made it"},
        {4, 2, "Nice run!", "4 of 8 balls made it"},
        {6, 1, "You made it!", "2 of 8 balls made it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lost);
        WinRun run;
        run.Win(c.lost);
        run.chain.game.Seconds(3.0);
        const WinPanel* panel = run.chain.Find("GameCanvas/InGameCanvas/Free/WinPanel")->GetComponent<WinPanel>();
        EXPECT_EQ(panel->stars(), c.stars);
        EXPECT_EQ(run.Text("Ribbon/Title"), "LEVEL 7 CLEAR!");
        EXPECT_EQ(run.Text("Message"), c.message);
        EXPECT_EQ(run.Text("Detail"), c.detail);
        const char* stars[] = {"Left", "Middle", "Right"};
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(run.FillScale(stars[i]), i < c.stars ? 1.0f : 0.0f) << stars[i];
    }
}

// The stars fill in one after another once the panel is in, not all at once.
TEST(WinPanelAfterARun, StarsFillInOneAfterAnother) {
    WinRun run;
    run.Win(0);
    run.chain.game.Seconds(0.5);
    EXPECT_FLOAT_EQ(run.FillScale("Left"), 0.0f) << "the panel is still sliding in";
    run.chain.game.Seconds(0.5);
    EXPECT_GT(run.FillScale("Left"), 0.5f);
    EXPECT_FLOAT_EQ(run.FillScale("Right"), 0.0f);
    run.chain.game.Seconds(1.0);
    EXPECT_FLOAT_EQ(run.FillScale("Right"), 1.0f);
}
