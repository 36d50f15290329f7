/*
 * Exercises single balls of a running chain: how their joint springs follow speed changes, how
 * they die, and what happens when a joint breaks. Each test loads the rig level and runs some
 * frames before it touches a ball. Results are then read from the joint, from the log or from the
 * count of death events, so a ball that reports its death twice is caught even when it disappears
 * properly.
 */
#include <gtest/gtest.h>

#include <limits>

#include "chain/Balls.h"
#include "chain/GameController.h"
#include "flow/EventManager.h"
#include "platform/Log.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scenes/Reflection.h"
#include "support/ChainFixture.h"

TEST(Ball, SpeedChangesRetuneTheTemplatesSpringsWithNoDamperAndNoForceCap) {
    ChainFixture chain;
    ASSERT_TRUE(chain.LoadRigLevel());
    chain.game.Frames(10);
    // The rig's ball template has y and z springs of 200 and 100.
    EventManager::SpeedChangesEvent(0.4f, 1.5f);
    const auto balls = chain.Balls();
    ASSERT_EQ(balls.size(), 8u);
    for (GameObject* ball : balls) {
        const ConfigurableJoint& joint = *ball->GetComponent<ConfigurableJoint>();
        // The second event argument scales y and the first scales z, both from the template's
        // values: 200 * 1.5 = 300 and 100 * 0.4 = 40.
        EXPECT_EQ(joint.yDrive(), (JointDrive{300.0f, 0.0f, std::numeric_limits<float>::max()}));
        EXPECT_EQ(joint.zDrive(), (JointDrive{40.0f, 0.0f, std::numeric_limits<float>::max()}));
    }
}

TEST(Ball, PopDeathLeavesItsEffectPlayingWhereTheBallWas) {
    ChainFixture chain;
    ASSERT_TRUE(chain.LoadRigLevel());
    chain.game.Frames(10);
    GameObject* ball = chain.Balls().front();
    Balls& balls = *ball->GetComponent<Balls>();
    Ref<ParticleEffect> effect = balls.deathParticle();
    // Position and handle are taken before the pop, because the ball is gone a frame later and its
    // raw pointer must not be used then. The handle turns false once the object is destroyed.
    const glm::vec3 where = ball->transform().position();
    Ref<GameObject> handle(*ball);

    balls.PopDeath();
    chain.game.Frames(1);
    EXPECT_FALSE(handle);
    ASSERT_TRUE(effect);
    // Having no parent is what lets the effect outlive the ball it belonged to.
    EXPECT_EQ(effect->transform().parent(), nullptr);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_LT(glm::length(effect->transform().position() - where), 0.01f);
    EXPECT_EQ(chain.game.events.Count("OnBallDeath"), 1);
}

// A released ball can bounce out of the chain's box more than once and pop on the way down: it
// died once, and is heard of once.
TEST(Ball, ABallReleasedAgainOrPoppedAfterItsReleaseDiesOnce) {
    ChainFixture chain;
    ASSERT_TRUE(chain.LoadRigLevel());
    chain.game.Frames(10);
    GameObject* ball = chain.Balls().front();
    Balls& balls = *ball->GetComponent<Balls>();
    Ref<GameObject> handle(*ball);
    // The release already counts as the death, so neither the second release nor the pop may raise
    // the event again.
    balls.ReleaseJoint();
    chain.game.Frames(3);
    balls.ReleaseJoint();
    chain.game.Frames(3);
    balls.PopDeath();
    chain.game.Frames(1);
    EXPECT_FALSE(handle) << "the pop still takes it away";
    EXPECT_EQ(chain.game.events.Count("OnBallDeath"), 1);
}

TEST(Ball, ABrokenJointLogsItsForceAndNoLongerReactsToSpeedChanges) {
    ChainFixture chain;
    ASSERT_TRUE(chain.LoadRigLevel());
    chain.game.Frames(5);
    GameObject* ball = chain.Balls().front();
    ConfigurableJoint* joint = ball->GetComponent<ConfigurableJoint>();
    // With a limit this low, the load of the hanging ball breaks the joint within the next few
    // frames.
    joint->setBreakForce(0.001f);
    LogCapture log;
    chain.game.Frames(5);
    EXPECT_EQ(ball->GetComponent<ConfigurableJoint>(), nullptr);
    EXPECT_TRUE(log.Contains(" Joint broken!, force: ")) << log.Text();
    EXPECT_TRUE(log.Contains("Object " + ball->name())) << log.Text();
    // The handler is rebuilt from the same method and component, which is how the list can be
    // asked whether this ball is still subscribed.
    EXPECT_FALSE(EventManager::OnSpeedChanges.Contains(
        CallbackList<float, float>::Handler::Of<&Balls::ChangeJointSpring>(ball->GetComponent<Balls>())));
    EventManager::SpeedChangesEvent(0.5f, 0.5f);  // must not touch the gone joint
    EXPECT_EQ(chain.controller().activeBalls().size(), 8u) << "a ball with a broken joint stays in the chain";
}
