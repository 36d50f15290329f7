// Whole levels played to their end by a player who does what each hint asks and otherwise
// holds: every level ends, with every ball of the chain accounted for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "endzone/EndGameController.h"
#include "endzone/EndGameHole.h"
#include "flow/EventManager.h"
#include "platform/loop/Time.h"
#include "support/FirstLevels.h"
#include "support/PieceFixture.h"

namespace {
std::string SceneText(const std::string& file) {
    std::ifstream in(FirstLevels::Source() / file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The score-hole demonstration level with its zone's `_coverPercent` set to `cover`.
std::string ScoreHoleDemoCovered(int cover) {
    nlohmann::json scene = nlohmann::json::parse(SceneText("scenes/ScoreHoleDemo.json"));
    for (auto& object : scene["objects"])
        if (object.value("name", "") == "ScoreZone") object["components"][0]["_coverPercent"] = cover;
    return scene.dump();
}

struct Outcome {
    int wins = 0, losses = 0, gameOvers = 0;
    std::size_t ballsLeft = 0;
    std::set<std::uint64_t> dead;  // distinct balls that raised a death event
};

// Holds, except that a frozen game is answered by switching the hold.
Outcome Play(PieceFixture& rig, double maxSeconds) {
    Outcome out;
    auto record = [&](GameObject& ball) { out.dead.insert(ball.instanceId()); };
    const auto onDeath = CallbackList<GameObject&>::Handler::Bind(record);
    EventManager::OnBallDeath.Add(onDeath);
    EventManager::OnEndGameDeath.Add(onDeath);
    bool holding = true;
    rig.game.Hold();
    for (int frame = 0; frame < maxSeconds * 50; ++frame) {
        if (Time::timeScale() == 0.0f) {
            holding = !holding;
            if (holding)
                rig.game.Hold();
            else
                rig.game.Release();
            rig.game.Frames(1);
            if (!holding) rig.game.Seconds(1.0);  // let go through the zone, then speed up again
            if (!holding) {
                holding = true;
                rig.game.Hold();
            }
            continue;
        }
        rig.game.Frames(1);
        if (rig.game.events.Count("OnWin") + rig.game.events.Count("OnLose") > 0) break;
    }
    rig.game.Seconds(3);  // released balls go 2 s after their release
    EventManager::OnBallDeath.Remove(onDeath);
    EventManager::OnEndGameDeath.Remove(onDeath);
    out.wins = rig.game.events.Count("OnWin");
    out.losses = rig.game.events.Count("OnLose");
    out.gameOvers = rig.game.events.Count("OnGameOver");
    out.ballsLeft = rig.Balls().size();
    Time::setTimeScale(1.0f);
    return out;
}
}  // namespace

TEST(DemoLevels, AScoreHoleLevelEndsWonWhenHolesAreOpenAndLostWhenAllAreCovered) {
    for (int cover : {100, 0}) {
        SCOPED_TRACE(cover);
        PieceFixture rig;
        rig.game.WriteAsset("scenes/Variant.json", ScoreHoleDemoCovered(cover));
        ASSERT_TRUE(rig.LoadLevel("scenes/Variant.json"));
        const Outcome out = Play(rig, 150);
        EXPECT_EQ(out.gameOvers, 1) << "the chain reached the end zone";
        EXPECT_EQ(out.wins, cover > 0 ? 1 : 0);
        EXPECT_EQ(out.losses, cover > 0 ? 0 : 1);
        EXPECT_EQ(out.ballsLeft, 0u) << "no ball comes to rest outside a hole";
        EXPECT_GE(out.dead.size(), 10u);
    }
}

// The zone's lids make a shallow roof that falls away from the middle: balls that land on a
// covered lid roll on toward the side walls and drop into the first open hole they cross. So a
// chain that arrives down the middle reaches one open hole wherever the draw put it.
TEST(DemoLevels, AScoreHoleLevelIsWonWhicheverSingleHoleIsOpen) {
    const std::string scene = ScoreHoleDemoCovered(0);
    for (std::size_t open = 0; open < 5; ++open) {
        SCOPED_TRACE(open);
        PieceFixture rig;
        rig.game.WriteAsset("scenes/Variant.json", scene);
        ASSERT_TRUE(rig.LoadLevel("scenes/Variant.json"));
        const auto& holes = rig.Find("ScoreZone")->GetComponent<EndGameController>()->holes();
        ASSERT_EQ(holes.size(), 5u);
        holes[open]->RemoveCover();
        const Outcome out = Play(rig, 150);
        EXPECT_EQ(out.wins, 1);
        EXPECT_EQ(out.losses, 0);
        EXPECT_EQ(out.ballsLeft, 0u);
    }
}

// The zone is flat from the end of the track to its catch wall, and its floor covers the holes:
// the balls stop against the wall with nowhere to go. Once they are still they pop, and the
// level ends as a chain emptied outside the holes ends, lost, once.
TEST(DemoLevels, AFlatZoneWhoseBallsRestOutsideTheHolesEndsOnceTheyAreStill) {
    PieceFixture rig;
    rig.game.WriteAsset("scenes/FlatScoreZone.json", SceneText("scenes/FlatScoreZone.json"));
    ASSERT_TRUE(rig.LoadLevel("scenes/FlatScoreZone.json"));
    const Outcome out = Play(rig, 60);
    EXPECT_EQ(out.gameOvers, 1);
    EXPECT_EQ(out.losses, 1);
    EXPECT_EQ(out.wins, 0);
    EXPECT_EQ(out.ballsLeft, 0u);
    EXPECT_GE(out.dead.size(), 10u);
}
