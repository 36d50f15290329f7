// A chain of 30 jointed balls dragged at full speed through S-bends for 60 s of game time.
#include <cmath>

#include "PhysicsFixture.h"

using PhysicsStability = PhysicsTest;

TEST_F(PhysicsStability, ThirtyBallChainThroughSBendsStaysFiniteAndBounded) {
    constexpr float kSpeed = 10.0f;                                // the holder's top speed along the track
    GameObject& floor = Box("Track", {0, -4, 0}, {2000, 1, 200});  // just below the lowest ball
    (void)floor;
    GameObject& holderObject = GameObject::Create("Holder");
    Rigidbody& holder = holderObject.AddComponent<Rigidbody>();
    holder.setIsKinematic(true);
    std::vector<Rigidbody*> balls;
    for (int i = 0; i < 30; ++i) {
        const glm::vec3 anchor(float(i % 3) - 1.0f, -float(i / 9) * 0.8f, float((i / 3) % 3) - 1.0f);
        GameObject& ball = Sphere("Ball", anchor, 0.4f);
        Rigidbody& rb = *ball.GetComponent<Rigidbody>();
        ConfigurableJoint& joint = ball.AddComponent<ConfigurableJoint>();
        joint.setConnectedBody(&holder);
        joint.setAutoConfigureConnectedAnchor(false);
        joint.setConnectedAnchor(anchor);
        joint.setXDrive({150.0f, 0.0f, 3.4028235e38f});
        joint.setYDrive({200.0f, 0.0f, 3.4028235e38f});
        joint.setZDrive({100.0f, 0.0f, 3.4028235e38f});
        balls.push_back(&rb);
    }

    // S-bends: the heading swings ±60° every 40 m; the holder turns with it.
    float travelled = 0.0f;
    glm::vec3 at(0.0f);
    float fastest = 0.0f;
    for (int step = 0; step < 3000; ++step) {
        travelled += kSpeed * kDt;
        const float heading = 60.0f * std::sin(travelled / 40.0f * 6.2831853f);
        const glm::quat turn = Math::Euler(0, heading, 0);
        at += turn * Math::Forward * (kSpeed * kDt);
        holderObject.transform().SetPositionAndRotation(at, turn);
        Steps(1);
        fastest = std::max(fastest, Physics::Inspect().maxSpeed);
    }
    const PhysicsStats stats = Physics::Inspect();
    EXPECT_EQ(stats.nonFiniteBodies, 0u);
    EXPECT_EQ(stats.repairedBodies, 0u);
    EXPECT_EQ(stats.brokenJoints, 0u);
    EXPECT_EQ(stats.joints, 30u);
    // The holder starts at full speed, so each undamped spring swings its ball around the holder
    // at up to the holder's own speed (2× in all); knocks between neighbours pass on a little
    // more. Three times the holder's speed leaves room for that and catches any blow-up.
    EXPECT_LT(fastest, 3.0f * kSpeed) << "fastest ball " << fastest << " m/s";
    for (Rigidbody* rb : balls)
        EXPECT_LT(glm::length(rb->position() - at), 6.0f) << "every ball still hangs near the holder";
    RecordProperty("fastestBall", std::to_string(fastest));
}
