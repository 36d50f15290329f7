/*
 * Plays the rig level through the ways a ball can leave the chain and the ways a level can end.
 * Each test starts from the fixture's settled chain of eight balls, then holds, moves or kills
 * balls and steps the game. Results are read from the recorded events, the controller's ball list,
 * the camera group and the follower's speed. Frames last 0.02 s unless told otherwise, which is
 * what the frame counts and waits are based on.
 */
#include <gtest/gtest.h>

#include "chain/Balls.h"
#include "chain/GameController.h"
#include "flow/EventManager.h"
#include "platform/camera/CameraTargetGroup.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/SceneObjects.h"
#include "platform/spline/SplineFollower.h"
#include "support/ChainFixture.h"

namespace {
class RigScenario : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed load ends SetUp here, and the test framework then skips the test body, so the
        // pointers below are not used while null.
        ASSERT_TRUE(chain.LoadRigLevel());
        chain.game.Frames(10);  // the starting balls come one per frame
        follower = chain.Find("Chain")->GetComponent<SplineFollower>();
        group = FindObjectOfType<CameraTargetGroup>();
    }
    ChainFixture chain;
    SplineFollower* follower = nullptr;
    CameraTargetGroup* group = nullptr;
};
}  // namespace

TEST_F(RigScenario, EightBallsHangFromTheHolderAndFollowTheChain) {
    EXPECT_EQ(chain.controller().activeBalls().size(), 8u);
    EXPECT_EQ(group->liveCount(), 9);  // the chain and its balls
    chain.game.Hold();
    chain.game.Seconds(3);
    const glm::vec3 holder = chain.Find("Chain")->transform().position();
    for (GameObject* ball : chain.Balls()) EXPECT_LT(glm::distance(ball->transform().position(), holder), 8.0f);
    EXPECT_EQ(chain.game.events.Count("OnBallDeath"), 0);
}

// The first tolerance leaves room for the step that crosses the top speed, which the controller
// keeps instead of cutting it to 12.
TEST_F(RigScenario, HoldingAcceleratesAndReleasingDeceleratesAlongThePath) {
    const double start = follower->GetPercent();
    chain.game.Hold();
    chain.game.Seconds(1.5);
    const float heldSpeed = follower->followSpeed();
    EXPECT_NEAR(heldSpeed, 12.0f, 0.5f);  // _maxSpeed of the rig
    const double afterHold = follower->GetPercent();
    EXPECT_GT(afterHold, start);
    chain.game.Release();
    chain.game.Seconds(0.5);
    EXPECT_LT(follower->followSpeed(), heldSpeed - 3.0f);
    EXPECT_GT(follower->GetPercent(), afterHold);
    chain.game.Seconds(2);
    EXPECT_NEAR(follower->followSpeed(), 2.0f, 0.2f);  // rests at _minSpeed
}

// The handle is taken before the push because the raw pointer must not be used once the ball is
// destroyed; the handle then reads as false.
TEST_F(RigScenario, ABallPushedBelowTheTrackPopsAtItsFirstCheck) {
    GameObject* ball = chain.Balls().back();
    Ref<GameObject> handle(*ball);
    const glm::vec3 at = ball->transform().position();
    ball->GetComponent<Rigidbody>()->setPosition({at.x, -3.0f, at.z});
    // A check every 0.1 s of game time: within 6 frames, and gone at the end of that frame. (It
    // also left the chain's box, but a released ball would only go 2 s later.)
    chain.game.Frames(7);
    EXPECT_FALSE(handle);
    // Deaths are only bounded from below, while the list must have lost exactly one ball, 8 to 7.
    EXPECT_GE(chain.game.events.Count("OnBallDeath"), 1);
    EXPECT_EQ(chain.controller().activeBalls().size(), 7u);
}

TEST_F(RigScenario, ABallLeavingTheChainsBoxIsReleasedAndDestroyedTwoSecondsLater) {
    GameObject* ball = chain.Balls().back();
    Ref<GameObject> handle(*ball);
    Rigidbody& body = *ball->GetComponent<Rigidbody>();
    const glm::vec3 at = ball->transform().position();
    // Six units sideways takes the ball out of the box, and one unit up keeps it from counting as
    // below the track, which would pop it at once.
    body.setPosition({at.x + 6.0f, at.y + 1.0f, at.z});
    chain.game.Frames(2);
    EXPECT_EQ(chain.game.events.Count("OnBallDeath"), 1);
    EXPECT_EQ(ball->GetComponent<ConfigurableJoint>(), nullptr);
    EXPECT_EQ(body.drag(), 0.0f);
    EXPECT_EQ(group->FindMember(ball->transform()), -1);
    // Two frames and 1.8 s make 1.84 s since the move, still short of the 2 s; the further 0.3 s
    // make 2.14 s and pass it.
    chain.game.Seconds(1.8);
    EXPECT_TRUE(handle);
    chain.game.Seconds(0.3);
    EXPECT_FALSE(handle);
}

TEST_F(RigScenario, TheLastBallPoppedRaisesTheLossOnceAndStopsTheHolder) {
    chain.game.Hold();
    chain.game.Seconds(0.5);
    for (GameObject* ball : chain.Balls()) ball->GetComponent<Balls>()->PopDeath();
    chain.game.Frames(1);
    // Drops the travel events raised while the chain still had balls, so the count of 0 covers
    // only the second after the loss. The hold is never released, so the holder stands still in
    // spite of it.
    chain.game.events.Clear();
    chain.game.Seconds(1);
    EXPECT_EQ(chain.game.events.Count("OnPlayerTravel"), 0);
    EXPECT_EQ(follower->followSpeed(), 0.0f);
    EXPECT_TRUE(chain.controller().inputOpen);
    EXPECT_TRUE(chain.controller().isGameOver);
}

// Eight deaths in the same frame must still end in a single loss.
TEST_F(RigScenario, LossIsRaisedExactlyOnce) {
    for (GameObject* ball : chain.Balls()) ball->GetComponent<Balls>()->PopDeath();
    chain.game.Frames(3);
    EXPECT_EQ(chain.game.events.Count("OnLose"), 1);
    EXPECT_EQ(chain.game.events.Count("OnBallDeath"), 8);
}

TEST_F(RigScenario, TheEndTriggerLetsEveryBallGoWithAPushForward) {
    chain.game.Hold();
    // The limit is 2000 frames, 40 s of game time, so a chain that never reaches the end fails the
    // next check instead of looping on.
    for (int i = 0; i < 40 * 50 && chain.game.events.Count("OnGameOver") == 0; ++i) chain.game.Frames(1);
    ASSERT_EQ(chain.game.events.Count("OnGameOver"), 1);
    chain.game.Frames(2);
    const auto balls = chain.Balls();
    // Without a ball left, the loop below would pass without checking anything.
    ASSERT_FALSE(balls.empty());
    const glm::vec3 heading = chain.Find("Chain")->transform().forward();
    for (GameObject* ball : balls) {
        EXPECT_EQ(ball->GetComponent<ConfigurableJoint>(), nullptr) << ball->name();
        // The velocity's share along the chain's heading must exceed 1 unit/s, so merely falling
        // off the joint is not enough.
        EXPECT_GT(glm::dot(ball->GetComponent<Rigidbody>()->velocity(), heading), 1.0f) << ball->name();
    }
    EXPECT_TRUE(chain.controller().inputOpen);
    EXPECT_EQ(group->FindMember(chain.Find("Chain")->transform()), -1);
    const float lastSpeed = follower->followSpeed();
    chain.game.Seconds(0.5);
    // The comparison is exact: the press is still held, yet neither acceleration nor deceleration
    // may touch the speed any more.
    EXPECT_EQ(follower->followSpeed(), lastSpeed) << "the holder carries on at its last speed";
}

TEST_F(RigScenario, AfterTheEndZoneTheLastBallSpentInAHoleWinsTheLevelOnce) {
    // Raises the event directly instead of travelling to the end trigger. It has to come before
    // the deaths, since emptying the chain without it is a loss.
    EventManager::GameOver();
    chain.game.Frames(2);
    for (GameObject* ball : chain.Balls()) ball->GetComponent<Balls>()->EndGameDeath();
    chain.game.Frames(2);
    EXPECT_EQ(chain.game.events.Count("OnWin"), 1);
    EXPECT_EQ(chain.game.events.Count("OnLose"), 0);
    EXPECT_TRUE(chain.controller().isGameOver);
    EXPECT_GT(follower->followSpeed(), 0.0f) << "the end zone leaves the holder moving";
}

TEST_F(RigScenario, OnlyTheDeathOfAListedBallStepsTheAnchorIndexBack) {
    const auto* anchors = AssetDatabase::Find<AnchorPositionData>("AnchorData");
    ASSERT_NE(anchors, nullptr);
    EXPECT_EQ(anchors->CurrentIndex(), 7);  // seven balls added, anchors 1 to 7
    // An object that is not in the ball list is reported dead, which must leave the index at 7.
    EventManager::BallDeath(*chain.Find("CameraGroup"));
    EXPECT_EQ(anchors->CurrentIndex(), 7);
    chain.Balls().back()->GetComponent<Balls>()->PopDeath();
    // The index drops within the call, with no frame run in between. Seven balls remain, so no
    // loss follows.
    EXPECT_EQ(anchors->CurrentIndex(), 6);
    EXPECT_EQ(chain.game.events.Count("OnLose"), 0);
}
