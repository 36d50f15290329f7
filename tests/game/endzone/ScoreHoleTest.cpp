// The score-hole end zone: its draw of open holes, scores, and how an emptied chain ends there.
#include <gtest/gtest.h>

#include "chain/Balls.h"
#include "chain/GameController.h"
#include "endzone/BallRest.h"
#include "endzone/EndGameController.h"
#include "endzone/EndGameHole.h"
#include "endzone/EndGameScore.h"
#include "flow/EventManager.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/text/TextLabel.h"
#include "support/PieceFixture.h"

TEST(ScoreHoleDraws, ThePercentageOfTheHolesRoundedUp) {
    struct Case {
        float percent;
        int holes, draws;
    } cases[] = {{50, 5, 3}, {25, 4, 1}, {0, 5, 0}, {100, 5, 5}, {10, 3, 1}, {100, 0, 0}, {60, 5, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(EndGameController::DrawCount(c.percent, c.holes), c.draws) << c.percent << "% of " << c.holes;
}

namespace {
class ScoreZone : public ::testing::Test {
protected:
    // A zone well away from the track, so only the balls sent there reach it.
    void Load(float coverPercent) {
        ASSERT_TRUE(rig.LoadRig(R"([{"instance": "ScoreZone", "name": "Zone", "position": [30, -20, 60],
            "components": [{"type": "EndGameController", "_coverPercent": )" +
                                std::to_string(coverPercent) + "}]}]"));
        rig.game.Frames(10);
        holes = rig.Find("Zone")->GetComponent<EndGameController>()->holes();
    }
    EndGameHole& Hole(int i) { return *holes[static_cast<std::size_t>(i)]; }
    static bool LidOn(EndGameHole& hole) { return hole.transform().Find("Lid")->gameObject().activeSelf(); }
    static GameObject& Label(EndGameHole& hole) { return hole.transform().Find("Label")->gameObject(); }
    // The zone's trigger stands 8 before its origin; bring it onto the chain.
    void EnterZone() {
        const glm::vec3 chain = rig.Find("Chain")->transform().position();
        rig.Find("Zone")->transform().setPosition(chain + glm::vec3(0, -0.3f, 8));
        rig.game.Frames(2);
    }
    // Holds the balls where they are, as balls that have come to rest outside every hole.
    void Freeze() {
        for (GameObject* ball : rig.Balls()) ball->GetComponent<Rigidbody>()->setIsKinematic(true);
    }
    // Moves a frozen ball on at 0.6 m a second, in steps smaller than a drift, for `seconds`.
    void RollOn(GameObject& ball, double seconds) {
        const Ref<GameObject> live(ball);
        for (double t = 0.0; t < seconds && live; t += 0.25) {
            PieceFixture::Teleport(*live, live->transform().position() + glm::vec3(0.15f, 0, 0));
            rig.game.Seconds(0.25);
        }
    }
    void DropInto(GameObject& ball, EndGameHole& hole) {
        PieceFixture::Teleport(ball, hole.transform().position());
        rig.game.Frames(2);
    }

    PieceFixture rig;
    std::vector<Ref<EndGameHole>> holes;
};
}  // namespace

TEST_F(ScoreZone, HolesStartCoveredAndShowTheirScoreOnceOpened) {
    Load(0);
    ASSERT_EQ(holes.size(), 5u);
    for (auto& hole : holes) {
        EXPECT_TRUE(LidOn(*hole));
        EXPECT_FALSE(Label(*hole).activeSelf());
        hole->RemoveCover();
        EXPECT_FALSE(LidOn(*hole));
        EXPECT_TRUE(Label(*hole).activeSelf());
        EXPECT_GE(hole->scorePerBall, 10);
        EXPECT_LE(hole->scorePerBall, 149);
        EXPECT_EQ(Label(*hole).GetComponent<TextLabel>()->text(), "x" + std::to_string(hole->scorePerBall));
    }
}

TEST_F(ScoreZone, HalfOfFiveHolesIsThreeDrawsThatMayRepeat) {
    Load(50);
    int open = 0;
    for (auto& hole : holes) {
        EXPECT_EQ(LidOn(*hole), !Label(*hole).activeSelf());
        open += LidOn(*hole) ? 0 : 1;
    }
    EXPECT_GE(open, 1);
    EXPECT_LE(open, 3);
}

// Each ball adds the hole's score, and the hole's count shows from the first ball on and pops
// at each one.
TEST_F(ScoreZone, AHoleAddsItsScoreAndCountsEachBall) {
    Load(0);
    Hole(2).RemoveCover();
    Hole(2).scorePerBall = 37;
    GameObject& count = Hole(2).transform().Find("Count")->gameObject();
    const glm::vec3 rest = count.transform().localScale();
    EXPECT_FALSE(count.activeSelf()) << "no count before a ball";
    const int before = EndGameScore::Total();
    const auto balls = rig.Balls();
    for (int i = 0; i < 3; ++i) DropInto(*balls[static_cast<std::size_t>(i)], Hole(2));
    EXPECT_EQ(EndGameScore::Total() - before, 111);
    EXPECT_EQ(rig.Balls().size(), balls.size() - 3);
    EXPECT_TRUE(count.activeSelf());
    EXPECT_EQ(count.GetComponent<TextLabel>()->text(), "3");
    EXPECT_EQ(Hole(2).caught(), 3);
    EXPECT_NE(count.transform().localScale(), rest) << "popping";
    rig.game.Seconds(0.5);
    EXPECT_EQ(count.transform().localScale(), rest) << "and back to its size";
}

TEST_F(ScoreZone, TheLastBallIntoAnOpenHolePopsBeforeItsScoreAndWinsTheLevel) {
    Load(0);
    Hole(0).RemoveCover();
    auto balls = rig.Balls();
    for (std::size_t i = 1; i < balls.size(); ++i) balls[i]->GetComponent<Balls>()->PopDeath();
    rig.game.Frames(1);
    ASSERT_EQ(rig.controller().activeBalls().size(), 1u);

    int scoreAtWin = -1;
    auto record = [&] { scoreAtWin = EndGameScore::Total(); };
    const auto onWin = CallbackList<>::Handler::Bind(record);
    EventManager::OnWin.Add(onWin);
    const int before = EndGameScore::Total();
    DropInto(*balls[0], Hole(0));
    EventManager::OnWin.Remove(onWin);

    EXPECT_EQ(rig.game.events.Count("OnWin"), 1);
    EXPECT_EQ(rig.game.events.Count("OnLose"), 0);
    EXPECT_EQ(scoreAtWin, before) << "the pop, and the end of the level, come before the score";
    EXPECT_EQ(EndGameScore::Total(), before + Hole(0).scorePerBall);
}

TEST_F(ScoreZone, AChainThatEmptiesWithoutReachingAnOpenHoleIsLost) {
    Load(0);
    auto balls = rig.Balls();
    for (std::size_t i = 1; i < balls.size(); ++i) balls[i]->GetComponent<Balls>()->PopDeath();
    rig.game.Frames(1);
    const int before = EndGameScore::Total();
    DropInto(*balls[0], Hole(1));  // past the lid: it still pops and scores
    EXPECT_EQ(EndGameScore::Total(), before + Hole(1).scorePerBall);
    EXPECT_EQ(rig.game.events.Count("OnLose"), 1);
    EXPECT_EQ(rig.game.events.Count("OnWin"), 0);
}

TEST_F(ScoreZone, TheChainEnteringTheZoneEndsPlay) {
    Load(100);
    EnterZone();
    EXPECT_EQ(rig.game.events.Count("OnGameOver"), 1);
    EXPECT_TRUE(rig.controller().inputOpen);
}

// Balls that come to rest outside the holes pop once they have been still for the rest spell,
// and the emptied chain ends the level by its usual rule: won when a ball reached an open hole.
class ScoreZoneRest : public ScoreZone, public ::testing::WithParamInterface<bool> {};

TEST_P(ScoreZoneRest, BallsStillOutsideTheHolesPopAndTheChainDecidesTheLevelOnce) {
    const bool scored = GetParam();
    Load(0);
    Hole(0).RemoveCover();
    if (scored) DropInto(*rig.Balls()[0], Hole(0));
    EnterZone();
    Freeze();
    const int deaths = rig.game.events.Count("OnBallDeath");
    const std::size_t resting = rig.Balls().size();
    ASSERT_GT(resting, 0u);

    rig.game.Seconds(BallRest::kRestSeconds - 0.5);
    EXPECT_EQ(rig.game.events.Count("OnBallDeath"), deaths) << "not yet a full spell";
    rig.game.Seconds(1.0);
    EXPECT_EQ(rig.game.events.Count("OnBallDeath"), deaths + static_cast<int>(resting));
    EXPECT_TRUE(rig.Balls().empty());
    rig.game.Seconds(5.0);
    EXPECT_EQ(rig.game.events.Count("OnWin"), scored ? 1 : 0);
    EXPECT_EQ(rig.game.events.Count("OnLose"), scored ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(WhetherABallScored, ScoreZoneRest, ::testing::Bool());

// Each ball is judged on its own: the still ones pop while another rolls on, and that one pops
// once it has stopped.
TEST_F(ScoreZone, StillBallsPopWhileAnotherRollsOnAndThatOneOnceItStops) {
    Load(0);
    EnterZone();
    Freeze();
    const std::size_t resting = rig.Balls().size();
    ASSERT_GT(resting, 1u);
    GameObject& rolling = *rig.Balls()[0];
    RollOn(rolling, 4.0);
    EXPECT_EQ(rig.Balls().size(), 1u) << "the still ones have popped";
    EXPECT_EQ(rig.game.events.Count("OnLose"), 0);
    rig.game.Seconds(BallRest::kRestSeconds + 2 * BallRest::kLookEvery);
    EXPECT_EQ(rig.game.events.Count("OnLose"), 1);
    EXPECT_TRUE(rig.Balls().empty());
}

// A ball rolling on over a flat floor never rests: the zone's watch ends at its limit all the same.
TEST_F(ScoreZone, ABallThatNeverStopsPopsWhenTheWatchEnds) {
    Load(0);
    EnterZone();
    Freeze();
    GameObject& rolling = *rig.Balls()[0];
    RollOn(rolling, EndGameController::kLongestWatchSeconds - 1.0);
    EXPECT_EQ(rig.game.events.Count("OnLose"), 0) << "rolling, within the watch";
    RollOn(rolling, 1.5);
    EXPECT_TRUE(rig.Balls().empty());
    rig.game.Seconds(1.0);
    EXPECT_EQ(rig.game.events.Count("OnLose"), 1);
}
