// Rigid bodies: gravity, drag, forces, kinematic motion and the pose hand-over with transforms.
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/MeshCollider.h"
#include "platform/scenes/SceneObjects.h"

using Bodies = PhysicsTest;

TEST_F(Bodies, FreeFallMatchesHalfGTSquaredWithinOneStep) {
    GameObject& ball = Sphere("Ball", {0, 100, 0});
    const int steps = 50;
    Steps(steps);
    // With steps of 0.02 s this is 1 s, so the exact fall is 4.905 m and the tolerance about 0.196
    // m. Adding gravity to the velocity before moving gives a fall of about 5.003 m, well inside
    // it.
    const float t = steps * kDt;
    const float g = 9.81f;
    const float expected = 100.0f - 0.5f * g * t * t;
    // Each step moves at most g·t·dt further than the exact curve.
    EXPECT_NEAR(ball.transform().position().y, expected, g * t * kDt);
    // The velocity has no such step error, as gravity adds the same amount each step, so the
    // tolerance can be tight. It holds only while the ball has no linear drag.
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().y, -g * t, 1e-3f);
}

TEST_F(Bodies, DragScalesVelocityByOneOverOnePlusDragDtEachStep) {
    struct Case {
        float drag;
        int steps;
    };
    for (const Case c : {Case{0.0f, 10}, Case{0.5f, 25}, Case{2.0f, 25}, Case{10.0f, 5}}) {
        Engine::Reset();
        Rigidbody& rb = *Sphere("Ball", {0, 0, 0}).GetComponent<Rigidbody>();
        rb.setUseGravity(false);
        rb.setDrag(c.drag);
        rb.setAngularDrag(c.drag);
        rb.setVelocity({10, 0, 0});
        rb.setAngularVelocity({0, 4, 0});
        Steps(c.steps);
        // For drag 2 each step divides by 1.04, and 25 steps leave about 0.375 of the speed: 3.75
        // of 10 and 1.5 of 4.
        const float factor = std::pow(1.0f / (1.0f + c.drag * kDt), float(c.steps));
        EXPECT_NEAR(rb.velocity().x, 10.0f * factor, 1e-3f) << "drag " << c.drag;
        EXPECT_NEAR(rb.angularVelocity().y, 4.0f * factor, 1e-3f) << "drag " << c.drag;
    }
}

TEST_F(Bodies, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step, mass 2, vector (1, 0, 0)
    };
    // Force and Acceleration act over the step of 0.02 s, the other two at once; Force and Impulse
    // are divided by the mass. That gives 0.01, 0.02, 0.5 and 1, so no two modes can be confused.
    for (const Case c : {Case{ForceMode::Force, kDt / 2}, Case{ForceMode::Acceleration, kDt},
                         Case{ForceMode::Impulse, 0.5f}, Case{ForceMode::VelocityChange, 1.0f}}) {
        // The last case's ball is still close to the origin, and a new one made there would be
        // pushed by the overlap.
        Engine::Reset();
        Rigidbody& rb = *Sphere("Ball", {0, 0, 0}).GetComponent<Rigidbody>();
        rb.setUseGravity(false);
        rb.setAngularDrag(0);
        rb.setMass(2);
        Steps(1);  // in the world
        rb.AddForce({1, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-5f) << int(c.mode);
    }
}

TEST_F(Bodies, TeleportedDynamicBodyContinuesFromItsNewPlace) {
    GameObject& ball = Sphere("Ball", {0, 0, 0});
    ball.GetComponent<Rigidbody>()->setUseGravity(false);
    // Lets the body take up its first pose, so that the move below has an older physics pose to
    // override.
    Steps(2);
    ball.transform().setPosition({5, 6, 7});
    Steps(1);
    // Exact, because without gravity or velocity the step has nothing to add to the pose it was
    // given.
    EXPECT_EQ(ball.transform().position(), glm::vec3(5, 6, 7));
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    GameObject& pusher = Box("Pusher", {-2, 0, 0}, {1, 1, 1});
    Rigidbody& kinematic = pusher.AddComponent<Rigidbody>();
    kinematic.setIsKinematic(true);
    GameObject& ball = Sphere("Ball", {0, 0, 0});
    ball.GetComponent<Rigidbody>()->setUseGravity(false);
    Steps(1);
    for (int i = 0; i < 50; ++i) {
        // Moved before each step, so the step sees a displacement of 0.06 m in 0.02 s. Fifty of
        // them carry the box from -2 to 1.
        pusher.transform().Translate({0.06f, 0, 0});  // 3 m/s
        Steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4f) << "the kinematic body stays where it was put";
    EXPECT_GT(ball.transform().position().x, pusher.transform().position().x + 0.9f) << "the ball is pushed ahead";
    // The ball must take up much of the 3 m/s, which shows that the box pushes with a velocity and
    // does not merely shift the ball out of an overlap.
    EXPECT_GT(ball.GetComponent<Rigidbody>()->velocity().x, 2.0f);
}

TEST_F(Bodies, NothingMovesWhileTheTimeScaleIsZero) {
    GameObject& ball = Sphere("Ball", {0, 10, 0});
    Rigidbody& rb = *ball.GetComponent<Rigidbody>();
    rb.setVelocity({1, 0, 0});
    Steps(1);
    const glm::vec3 before = ball.transform().position();
    // The step count tells a paused world from one that steps without moving anything.
    const long stepsBefore = Physics::Inspect().steps;
    Time::setTimeScale(0.0f);
    Steps(20);
    EXPECT_EQ(ball.transform().position(), before);
    EXPECT_EQ(Physics::Inspect().steps, stepsBefore);
    Time::setTimeScale(1.0f);
    Steps(1);
    // The velocity and gravity are still there after the pause, so one step is enough to move the
    // ball.
    EXPECT_NE(ball.transform().position(), before);
}

TEST_F(Bodies, NonFiniteInputsAreRefusedAndTheBodyStaysFinite) {
    LogCapture log;
    Rigidbody& rb = *Sphere("Ball", {0, 0, 0}).GetComponent<Rigidbody>();
    const float nan = std::nanf("");
    const float inf = INFINITY;
    rb.setVelocity({nan, 0, 0});
    rb.AddForce({inf, 0, 0}, ForceMode::Impulse);
    rb.AddTorque({0, nan, 0});
    rb.setMass(nan);
    // By the drag formula, 1 / (1 + infinity) is 0, so the velocity comes out as zero and not as
    // NaN.
    rb.setDrag(inf);  // infinite drag is a valid (if odd) value: it stops the body
    Steps(3);
    const PhysicsStats stats = Physics::Inspect();
    EXPECT_EQ(stats.nonFiniteBodies, 0u);
    // No repairs either: the bad values have to be stopped by the setters, not mended after they
    // reached the simulation.
    EXPECT_EQ(stats.repairedBodies, 0u);
    EXPECT_TRUE(std::isfinite(rb.transform().position().y));
    // One error for each refused call: velocity, force, torque and mass. The infinite drag adds
    // none.
    EXPECT_EQ(log.Count(LogLevel::Error), 4) << log.Text();
}

TEST_F(Bodies, KinematicSwitchHoldsAndReleasesABody) {
    GameObject& crate = Box("Crate", {0, 10, 0}, {1, 1, 1});
    Rigidbody& rb = crate.AddComponent<Rigidbody>();
    rb.setIsKinematic(true);
    Steps(25);
    EXPECT_EQ(crate.transform().position().y, 10.0f) << "gravity does not act on a kinematic body";
    rb.setIsKinematic(false);
    Steps(25);
    // Half a second of free fall is about 1.2 m and 4.9 m/s, so both limits leave some room.
    EXPECT_LT(crate.transform().position().y, 9.0f);
    EXPECT_LT(rb.velocity().y, -4.0f);
    rb.setIsKinematic(true);
    // Checked without a step in between: the switch itself drops the velocity, so a later release
    // starts from rest.
    EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
    const float held = crate.transform().position().y;
    Steps(10);
    EXPECT_EQ(crate.transform().position().y, held);
}

TEST_F(Bodies, MovePositionCarriesAKinematicBodyThroughTheStep) {
    GameObject& paddle = Box("Paddle", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rb = paddle.AddComponent<Rigidbody>();
    rb.setIsKinematic(true);
    GameObject& ball = Sphere("Ball", {1.5f, 0, 0}, 0.5f);
    ball.GetComponent<Rigidbody>()->setUseGravity(false);
    Steps(1);
    for (int i = 1; i <= 10; ++i) {
        // The targets are absolute, 0.1 m and 9 degrees further each step, ending at 1 m and 90
        // degrees. Here the body leads and the transform follows, the reverse of moving a
        // kinematic object by its transform.
        rb.MovePosition({0.1f * i, 0, 0});
        rb.MoveRotation(Math::Euler(0, 9.0f * i, 0));
        Steps(1);
    }
    EXPECT_NEAR(paddle.transform().position().x, 1.0f, 1e-5f) << "the transform follows the moved body";
    EXPECT_NEAR(paddle.transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_GT(ball.GetComponent<Rigidbody>()->velocity().x, 1.0f) << "the move pushed the ball";
}

TEST_F(Bodies, FrozenAxesStayPut) {
    GameObject& ball = Sphere("Ball", {0, 5, 0});
    Rigidbody& rb = *ball.GetComponent<Rigidbody>();
    // Gravity stays on, so the y axis is really put to the test: unfrozen, the ball would fall
    // about 0.2 m in these ten steps.
    rb.setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb.setVelocity({1, 0, 0});
    // Set after the freeze, so the constraint also has to cancel a spin given later.
    rb.setAngularVelocity({0, 3, 0});
    Steps(10);
    EXPECT_NEAR(ball.transform().position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(ball.transform().position().x, 0.2f, 1e-4f);
    EXPECT_LT(glm::length(rb.angularVelocity()), 1e-5f);
}

TEST_F(Bodies, CollidersLeftOutOfABodySurviveTheBodyGoing) {
    LogCapture log;
    GameObject& kinematic = GameObject::Create("Kinematic");
    kinematic.AddComponent<MeshCollider>();  // no mesh yet: collides with nothing
    kinematic.AddComponent<Rigidbody>().setIsKinematic(true);
    GameObject& dynamic = GameObject::Create("Dynamic");
    dynamic.AddComponent<MeshCollider>().SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    dynamic.AddComponent<Rigidbody>();
    // The step lets both bodies gather their colliders. One has no mesh and the other has a mesh
    // its body cannot use, so both are left out.
    Steps(1);
    EXPECT_TRUE(log.Contains("non-convex mesh cannot move with a dynamic body")) << log.Text();
    DestroyImmediate(*kinematic.GetComponent<Rigidbody>());
    DestroyImmediate(*dynamic.GetComponent<Rigidbody>());
    Steps(2);
    // The ray goes up through (0.2, 0.2), which lies inside the triangle as the two add up to less
    // than 1.
    EXPECT_TRUE(Physics::Raycast({0.2f, -1, 0.2f}, {0, 1, 0})) << "without a body the mesh is static and solid";
    // A mesh given only now must still work, although this collider had none for as long as its
    // body lived.
    kinematic.GetComponent<MeshCollider>()->SetMesh({{0, 5, 0}, {1, 5, 0}, {0, 5, 1}}, {0, 1, 2});
    Steps(1);
    Destroy(&kinematic);
    Destroy(&dynamic);
    Steps(1);
    EXPECT_EQ(Physics::Inspect().colliders, 0u);
}

TEST_F(Bodies, PairsBeyondBulletsOwnPoolsComeAndGo) {
    // 100 large spheres in one place touch in 4 950 pairs, more manifolds than Bullet's pool of 4 096.
    Physics::setGravity({0, 0, 0});
    std::vector<GameObject*> spheres;
    auto add = [&](int count) {
        // The number of spheres held sets both name and place. Even the ends of a row of 100 are
        // only 0.99 m apart, far less than two radii of 3 m, so every sphere touches every other.
        for (int i = 0; i < count; ++i)
            spheres.push_back(
                &Sphere("S" + std::to_string(spheres.size()), {0.01f * float(spheres.size()), 0, 0}, 3.0f));
    };
    add(100);
    Steps(1);
    EXPECT_EQ(Physics::Inspect().touchingPairs, 4950u);
    for (int i = 0; i < 50; ++i) Destroy(*spheres[std::size_t(i)]);
    spheres.erase(spheres.begin(), spheres.begin() + 50);
    Steps(2);  // they go at the end of the first
    // The 50 that remain form 50 * 49 / 2 pairs.
    EXPECT_EQ(Physics::Inspect().touchingPairs, 1225u);
    // Numbering goes on from 50, so the new spheres share places with the survivors and all 100
    // touch again, which needs the released manifolds to be usable once more.
    add(50);
    Steps(1);
    EXPECT_EQ(Physics::Inspect().touchingPairs, 4950u);
    Engine::Reset();  // a new world, whose extra pools start again
    // The reset took the objects with it, so the old pointers must not be used. Clearing also
    // starts the numbering at 0 again.
    spheres.clear();
    Physics::setGravity({0, 0, 0});
    add(100);
    Steps(1);
    EXPECT_EQ(Physics::Inspect().touchingPairs, 4950u);
}
