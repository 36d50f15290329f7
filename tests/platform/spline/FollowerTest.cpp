/*
 * Steps the engine by fixed amounts of time and compares where a follower stands with what the
 * path itself reports for the same fraction. Followers move by themselves in each step, while a
 * positioner is placed by an explicit call. The fixture owns the path through the engine, so its
 * pointer is good until the next reset.
 */
#include <gtest/gtest.h>

#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "platform/spline/SplinePositioner.h"

namespace {
class Followers : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        path = &GameObject::Create("Track").AddComponent<SplinePath>();
        // Straight for 20 units along z, then off to the side, so the path is longer than 48 units
        // and has a bend.
        path->SetPoints({{0, 0, 0}, {0, 0, 20}, {20, 0, 40}});
    }
    void TearDown() override { Engine::Reset(); }

    SplinePath* path = nullptr;
};
}  // namespace

TEST_F(Followers, MovesAtItsFollowSpeedInWorldUnitsPerSecondFacingAlongThePath) {
    SplineFollower& follower = GameObject::Create("Chain").AddComponent<SplineFollower>();
    follower.setSpline(path);
    follower.setFollowSpeed(5.0f);
    // 50 steps of 0.02 s make one second, so at speed 5 the follower has covered 5 units; fraction
    // times length turns its progress back into units.
    for (int i = 0; i < 50; ++i) Engine::Step(0.02);
    EXPECT_NEAR(follower.GetPercent() * path->CalculateLength(), 5.0, 1e-3);
    EXPECT_NEAR(glm::length(follower.transform().position() - path->EvaluatePosition(follower.GetPercent())), 0.0f,
                1e-4f);
    EXPECT_NEAR(glm::dot(follower.transform().forward(), path->EvaluateDirection(follower.GetPercent())), 1.0f, 1e-5f);
}

TEST_F(Followers, ANegativeSpeedIsStoredAsZeroAndTheFollowerStopsAtTheEndOfAnOpenPath) {
    SplineFollower& follower = GameObject::Create("Chain").AddComponent<SplineFollower>();
    follower.setSpline(path);
    follower.setFollowSpeed(-0.2f);
    EXPECT_EQ(follower.followSpeed(), 0.0f);
    Engine::Step(0.1);
    EXPECT_EQ(follower.GetPercent(), 0.0);

    // 1000 units per second for 0.2 s is 200 units, far beyond the end. The second step checks
    // that it stays there.
    follower.setFollowSpeed(1000.0f);
    Engine::Step(0.2);
    EXPECT_EQ(follower.GetPercent(), 1.0);
    Engine::Step(0.2);
    EXPECT_EQ(follower.GetPercent(), 1.0);
}

TEST_F(Followers, StandsStillWhileGameTimeStandsStill) {
    SplineFollower& follower = GameObject::Create("Chain").AddComponent<SplineFollower>();
    follower.setSpline(path);
    follower.setFollowSpeed(10.0f);
    Time::setTimeScale(0.0f);
    // At normal time scale this step would move the follower by 1 unit.
    Engine::Step(0.1);
    EXPECT_EQ(follower.GetPercent(), 0.0);
}

TEST_F(Followers, APositionerPlacesItsObjectAtAFractionWithTheFlagsAccepted) {
    SplinePositioner& positioner = GameObject::Create("Marker").AddComponent<SplinePositioner>();
    positioner.setSpline(path);
    positioner.SetPercent(0.5, false, false);
    const SplineSample at = path->Evaluate(0.5);
    EXPECT_NEAR(glm::length(positioner.transform().position() - at.position), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(positioner.transform().forward(), at.forward), 1.0f, 1e-5f);
    // The path is open, so 1.3 is held at its end instead of wrapping round.
    positioner.SetPercent(1.3, true, true);
    EXPECT_EQ(positioner.GetPercent(), 1.0);
}
