// The peg board: its stick layout, end sequence, holes and blinking sticks.
#include <gtest/gtest.h>

#include <algorithm>

#include "chain/GameController.h"
#include "endzone/BallRest.h"
#include "endzone/EndGameScore.h"
#include "endzone/PlinkoHole.h"
#include "endzone/PlinkoLayout.h"
#include "endzone/PlinkoStick.h"
#include "flow/EventManager.h"
#include "platform/camera/CameraBrain.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/Time.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "support/PieceFixture.h"

TEST(PlinkoLayout, ATriangleOfColumnsWithTheTallestInTheCentre) {
    const glm::vec3 p{1, 2, 3}, offset{1.5f, 0.5f, 9};
    EXPECT_EQ(PlinkoPositions(p, 1, offset), (std::vector<glm::vec3>{p}));
    const std::vector<glm::vec3> three = {{1, 2, 3},     {1, 2.5f, 3},     {1, 3, 3},  // centre column, 3 high
                                          {2.5f, 2, 3},  {2.5f, 2.5f, 3},              // +1 column, 2 high
                                          {-0.5f, 2, 3}, {-0.5f, 2.5f, 3},             // -1 column
                                          {4, 2, 3},     {-2, 2, 3}};                  // the outer columns, 1 each
    EXPECT_EQ(PlinkoPositions(p, 3, offset), three);
    EXPECT_TRUE(PlinkoPositions(p, 0, offset).empty());
    EXPECT_TRUE(PlinkoPositions(p, -4, offset).empty());
}

namespace {
class PegBoard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.LoadRig());
        rig.game.Frames(10);
    }
    void TearDown() override { Time::setTimeScale(1.0f); }
    std::vector<PlinkoStick*> Sticks(GameObject& board) {
        std::vector<PlinkoStick*> sticks;
        board.GetComponentsInChildren(sticks);
        return sticks;
    }
    PieceFixture rig;
};
}  // namespace

TEST_F(PegBoard, ARotatedBoardTurnsItsTriangleWithIt) {
    GameObject& board = rig.Place("PegBoard", {40, -30, 50}, {0, 90, 0});
    const auto sticks = Sticks(board);
    const int range = 5;  // the shipped board's
    const float columns = 1.15f;
    const auto layout = PlinkoPositions({40, -30, 50}, range, {columns, 2.6f, 0});
    ASSERT_EQ(sticks.size(), 25u);
    ASSERT_EQ(layout.size(), 25u);
    const glm::quat turn = Math::Euler(0, 90, 0);
    const glm::quat stickTurn = Math::Euler(90, 0, 0);  // the stick template's own rotation
    for (std::size_t i = 0; i < sticks.size(); ++i) {
        const glm::vec3 expected = glm::vec3(40, -30, 50) + turn * (layout[i] - glm::vec3(40, -30, 50));
        EXPECT_LT(glm::distance(sticks[i]->transform().position(), expected), 1e-4f) << i;
        EXPECT_NEAR(std::abs(glm::dot(sticks[i]->transform().rotation(), turn * stickTurn)), 1.0f, 1e-5f) << i;
    }
    // A quarter turn about y sends the board's columns along the world's z axis.
    EXPECT_NEAR(sticks[range]->transform().position().z, 50 - columns, 1e-4f);  // first of column +1
}

namespace {
// Places the board so that its trigger (18 ahead of and 15.5 above its origin, turned a quarter)
// sits on the chain, and keeps every ball where it was once play ends.
GameObject& BoardOnTheChain(PieceFixture& rig) {
    const glm::vec3 chain = rig.Find("Chain")->transform().position();
    return rig.Place("PegBoard", chain + glm::vec3(0, 1.7f - 15.5f, 18), {0, 90, 0});
}
void HoldBallsStill(PieceFixture& rig) {
    for (GameObject* ball : rig.Balls()) ball->GetComponent<Rigidbody>()->setIsKinematic(true);
}
// Held balls lifted a little every frame: never at rest, and clear of the board.
void KeepBallsRising(PieceFixture& rig) {
    for (GameObject* ball : rig.Balls())
        PieceFixture::Teleport(*ball, ball->transform().position() + glm::vec3(0, 0.02f, 0));
}
}  // namespace

TEST_F(PegBoard, TheEndSequenceBlendsTwoCamerasThenTheTimerWins) {
    GameObject& board = BoardOnTheChain(rig);
    rig.game.Frames(2);
    ASSERT_EQ(rig.game.events.Count("OnGameOver"), 1);
    HoldBallsStill(rig);
    CameraBrain& brain = *Camera::main()->GetComponent<CameraBrain>();
    EXPECT_EQ(brain.defaultBlend.style, Ease::InQuad);
    EXPECT_EQ(brain.defaultBlend.time, 1.0f);
    EXPECT_TRUE(board.transform().Find("TransitionCam")->gameObject().activeSelf());
    EXPECT_FALSE(board.transform().Find("EndCam")->gameObject().activeSelf());
    const double entered = Time::time();

    auto frame = [&] {
        KeepBallsRising(rig);
        rig.game.Frames(1);
    };
    while (Time::time() < entered + 1.05) frame();
    EXPECT_EQ(brain.defaultBlend.style, Ease::OutQuad);
    EXPECT_EQ(brain.defaultBlend.time, 1.5f);
    EXPECT_TRUE(board.transform().Find("EndCam")->gameObject().activeSelf());

    // With balls that never stop, 1 + 15 s of game time after the entry, and not before.
    while (Time::time() < entered + 15.95) frame();
    EXPECT_EQ(rig.game.events.Count("OnWin"), 0);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(rig.game.events.Count("OnWin"), 1);
    EXPECT_EQ(rig.game.events.Count("OnEndGameDeath"), 0);
}

// A ball that stops on the board never reaches a hole: once settled it is spent, without a
// score, and the last one spent wins the level long before the end timer.
TEST_F(PegBoard, BallsAtRestAreSpentAndTheLastOneWins) {
    BoardOnTheChain(rig);
    rig.game.Frames(2);
    HoldBallsStill(rig);
    const int balls = static_cast<int>(rig.Balls().size());
    const int score = EndGameScore::Total();
    const double stopped = Time::time();
    rig.game.Seconds(BallRest::kRestSeconds - 0.3);
    EXPECT_EQ(rig.game.events.Count("OnEndGameDeath"), 0) << "not at rest for long enough";
    while (rig.game.events.Count("OnWin") == 0 && Time::time() < stopped + 5.0) rig.game.Frames(1);
    EXPECT_EQ(rig.game.events.Count("OnEndGameDeath"), balls);
    EXPECT_EQ(rig.game.events.Count("OnWin"), 1);
    EXPECT_LE(Time::time() - stopped, BallRest::kRestSeconds + 2 * BallRest::kLookEvery);
    EXPECT_EQ(EndGameScore::Total(), score);
}

// Each ball is judged on its own: one that keeps moving keeps no other from being spent.
TEST_F(PegBoard, ABallStillMovingKeepsNoOtherFromBeingSpent) {
    BoardOnTheChain(rig);
    rig.game.Frames(2);
    HoldBallsStill(rig);
    const int balls = static_cast<int>(rig.Balls().size());
    ASSERT_GE(balls, 2);
    GameObject& moving = *rig.Balls().front();
    const double stopped = Time::time();
    while (Time::time() < stopped + BallRest::kRestSeconds + 2 * BallRest::kLookEvery) {
        PieceFixture::Teleport(moving, moving.transform().position() + glm::vec3(0, 0.02f, 0));
        rig.game.Frames(1);
    }
    EXPECT_EQ(rig.game.events.Count("OnEndGameDeath"), balls - 1);
    EXPECT_EQ(rig.game.events.Count("OnWin"), 0) << "one ball is still in play";
}

TEST_F(PegBoard, TheTimerRaisesNoWinOnceTheLevelHasEnded) {
    BoardOnTheChain(rig);
    rig.game.Frames(2);
    HoldBallsStill(rig);
    EventManager::LoseEvent();
    rig.game.Seconds(17);
    EXPECT_EQ(rig.game.events.Count("OnWin"), 0);
    EXPECT_EQ(rig.game.events.Count("OnLose"), 1);
}

TEST_F(PegBoard, TwoBallsInOneHoleWithinItsPunchBothScore) {
    GameObject& board = rig.Place("PegBoard", {40, -30, 50}, {0, 90, 0});
    rig.game.Frames(2);
    PlinkoHole& hole = *board.transform().Find("Hole1")->gameObject().GetComponent<PlinkoHole>();
    const glm::vec3 rest = hole.transform().localScale();
    const int before = EndGameScore::Total();
    const auto balls = rig.Balls();
    PieceFixture::Teleport(*balls[0], hole.transform().position());
    rig.game.Frames(2);
    EXPECT_NE(hole.transform().localScale(), rest) << "punching";
    rig.game.Seconds(0.1);
    PieceFixture::Teleport(*balls[1], hole.transform().position());
    rig.game.Frames(2);
    EXPECT_EQ(rig.game.events.Count("OnEndGameDeath"), 2);
    EXPECT_EQ(EndGameScore::Total() - before, 2 * hole.multiplier());
    rig.game.Seconds(0.4);  // the second punch, restarted from the resting scale, has ended
    EXPECT_EQ(hole.transform().localScale(), rest);
}

// A hole's punch swells its trigger over its neighbour's bin for a moment: a ball caught by both
// in one step is spent and scored once, by one of them.
TEST_F(PegBoard, ABallInTwoHolesAtOnceScoresOnce) {
    GameObject& board = rig.Place("PegBoard", {40, -30, 50}, {0, 90, 0});
    rig.game.Frames(2);
    const Transform& one = *board.transform().Find("Hole1");
    const Transform& two = *board.transform().Find("Hole2");
    const int before = EndGameScore::Total();
    GameObject& ball = *rig.Balls()[0];
    ball.GetComponent<Rigidbody>()->setIsKinematic(true);
    PieceFixture::Teleport(ball, 0.5f * (one.position() + two.position()));  // over the divider
    rig.game.Frames(2);
    EXPECT_EQ(rig.game.events.Count("OnEndGameDeath"), 1);
    const int scored = EndGameScore::Total() - before;
    EXPECT_TRUE(scored == one.gameObject().GetComponent<PlinkoHole>()->multiplier() ||
                scored == two.gameObject().GetComponent<PlinkoHole>()->multiplier())
        << scored;
}

TEST_F(PegBoard, AStickHitDuringItsFlashFlashesAgainAndTheFirstFadeNeverStarts) {
    GameObject& board = rig.Place("PegBoard", {40, -30, 50}, {0, 90, 0});
    rig.game.Frames(2);
    const auto sticks = Sticks(board);
    const Color rest(0xF4 / 255.0f, 0xF6 / 255.0f, 1.0f, 1.0f);
    const Color flash(1.0f, 0x4F / 255.0f, 0xD8 / 255.0f, 1.0f);
    auto pressE = [&] {
        InputFeed::KeyDown(KeyCode::E);
        rig.game.Frames(1);
        InputFeed::KeyUp(KeyCode::E);
    };
    pressE();
    for (PlinkoStick* stick : sticks) EXPECT_EQ(stick->material()->color(), flash) << "E blinks every stick";
    EXPECT_NE(sticks[0]->material(), sticks[1]->material()) << "each stick colours its own copy";
    rig.game.Seconds(0.1);
    pressE();
    rig.game.Seconds(0.16);  // 0.26 s after the first blink: its fade would have begun by now
    EXPECT_EQ(sticks[0]->material()->color(), flash);
    rig.game.Seconds(0.1);  // the second blink's wait is over: fading back
    EXPECT_NE(sticks[0]->material()->color(), flash);
    rig.game.Seconds(0.4);
    EXPECT_EQ(sticks[0]->material()->color(), rest);
}

// A punched stick swells on screen only. A collider that swelled with it closed around a ball
// beside it and pushed the ball out through its far side, as if the ball had passed through.
TEST_F(PegBoard, AStickPunchesItsLookWhileItsColliderKeepsItsSize) {
    GameObject& board = rig.Place("PegBoard", {40, -30, 50}, {0, 90, 0});
    rig.game.Frames(2);
    const auto sticks = Sticks(board);
    PlinkoStick& top = **std::max_element(sticks.begin(), sticks.end(), [](PlinkoStick* a, PlinkoStick* b) {
        return a->transform().position().y < b->transform().position().y;
    });
    // Straight down onto the apex stick, from 0.5 above its axis: about 0.33 above its surface.
    const glm::vec3 above = top.transform().position() + glm::vec3(0, 0.5f, 0);
    auto gap = [&] {
        RaycastHit hit;
        const bool onTop =
            Physics::Raycast(above, {0, -1, 0}, hit, 1.0f) && &hit.collider->gameObject() == &top.gameObject();
        return onTop ? hit.distance : -1.0f;
    };
    const float surface = gap();
    ASSERT_NEAR(surface, 0.33f, 0.02f);
    const glm::vec3 rest = top.look().localScale();
    InputFeed::KeyDown(KeyCode::E);
    rig.game.Frames(1);
    InputFeed::KeyUp(KeyCode::E);
    float widest = 0.0f;
    for (int frame = 0; frame < 25; ++frame) {  // the 0.5 s punch
        rig.game.Frames(1);
        widest = std::max(widest, glm::length(top.look().localScale() - rest));
        EXPECT_NEAR(gap(), surface, 0.002f) << "frame " << frame;
    }
    EXPECT_GT(widest, 0.1f) << "the look punches";
    EXPECT_EQ(top.transform().localScale(), glm::vec3(1.0f));
}
