// Fast small bodies against thin obstacles: a step long enough to carry a ball into or through
// a peg or a plate stops the ball where it meets the obstacle, and the contact that follows
// bounces it back with a notice, as at a lower speed.
#include <algorithm>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"

namespace {
class FastBodies : public PhysicsTest {};

constexpr float kBall = 0.25f;  // the game's ball and peg-board stick
constexpr float kPeg = 0.17f;

// How close the centre came to the peg's axis (the x axis) on its way from `a` to `b`.
float ClosestToAxis(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec2 from{a.y, a.z}, d = glm::vec2{b.y, b.z} - from;
    const float t = glm::dot(d, d) > 0 ? glm::clamp(-glm::dot(from, d) / glm::dot(d, d), 0.0f, 1.0f) : 0.0f;
    return glm::length(from + t * d);
}
}  // namespace

TEST_F(FastBodies, ABallFiredAtAPegNeverGetsPastItWithoutAContact) {
    struct Case {
        float speed;   // m/s along +z
        float offset;  // off the peg's axis, across the shot (m)
        bool back;     // hit near enough head-on to come back
    };
    // From below the chain's speeds to well above a fall onto the board.
    for (const Case& c : {Case{6, 0, true}, Case{15, 0, true}, Case{15, 0.2f, false}, Case{15, 0.35f, false},
                          Case{25, 0.1f, true}, Case{40, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.speed << " m/s, " << c.offset << " m off the axis");
        Engine::Reset();
        Physics::setGravity({0, 0, 0});
        GameObject& peg = GameObject::Create("Peg");
        CapsuleCollider& capsule = peg.AddComponent<CapsuleCollider>();
        capsule.setRadius(kPeg);
        capsule.setHeight(4.6f);
        capsule.setDirection(0);
        capsule.setBounciness(0.4f);
        NoticeRecorder& heard = Record(peg);
        // Started a whole number of steps plus a part away, so that no step ends at the surface.
        GameObject& ball = Sphere("Ball", {0, c.offset, -(c.speed * kDt * 7.37f + kBall + kPeg)}, kBall);
        Rigidbody* rb = ball.GetComponent<Rigidbody>();
        rb->setVelocity({0, 0, c.speed});

        float closest = 1e9f;
        for (int i = 0; i < 20; ++i) {
            const glm::vec3 before = rb->position();
            Steps(1);
            closest = std::min(closest, ClosestToAxis(before, rb->position()));
        }
        EXPECT_EQ(std::count(heard.notices.begin(), heard.notices.end(), "Collision:Ball"), 1);
        // Never half the ball deep: a swept step stops at the surface, and an unswept one
        // (6 m/s: 0.12 m) is shorter than that.
        EXPECT_GT(closest, kPeg + kBall * 0.5f - 0.02f) << "sank into the peg";
        if (c.back) {
            EXPECT_LT(rb->velocity().z, 0.0f) << "bounced back";
        }
        if (c.offset == 0.0f) {
            // Head-on, the whole speed meets the contact: the averaged bounciness (0.4 and 0).
            EXPECT_NEAR(rb->velocity().z, -0.2f * c.speed, 0.02f * c.speed) << "bounced as at a lower speed";
        }
    }
}

TEST_F(FastBodies, ABallFallingFastOntoAThinPlateStopsOnIt) {
    // A plate thinner than one step's fall, still and moving (kinematic).
    for (const bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic ? "kinematic plate" : "static plate");
        Engine::Reset();
        GameObject& plate = Box("Plate", {0, 0, 0}, {4, 0.05f, 4});
        if (kinematic) plate.AddComponent<Rigidbody>().setIsKinematic(true);
        NoticeRecorder& heard = Record(plate);
        Rigidbody* rb = Sphere("Ball", {0, 5.13f, 0}, kBall).GetComponent<Rigidbody>();
        rb->setVelocity({0, -30, 0});
        float lowest = 1e9f;
        for (int i = 0; i < 50; ++i) {
            Steps(1);
            lowest = std::min(lowest, rb->position().y);
        }
        EXPECT_FALSE(heard.notices.empty());
        EXPECT_GT(lowest, 0.025f + kBall - 0.06f) << "sank through the plate";
        EXPECT_NEAR(rb->position().y, 0.025f + kBall, 0.02f) << "resting on it";
    }
}

TEST_F(FastBodies, ABallSlidingFastAlongAFloorIsNotHeldBack) {
    // Sweeps stop only motion into a surface: a fast slide over a floor keeps its pace.
    Physics::setGravity({0, 0, 0});
    Box("Floor", {0, -0.5f, 0}, {200, 1, 200}).GetComponent<BoxCollider>()->setFriction(0);
    Rigidbody* rb = Sphere("Ball", {0, kBall, 0}, kBall).GetComponent<Rigidbody>();
    rb->GetComponent<SphereCollider>()->setFriction(0);
    rb->setVelocity({0, 0, 20});
    Steps(50);
    EXPECT_NEAR(rb->position().z, 20.0f, 0.05f);
    EXPECT_NEAR(rb->position().y, kBall, 0.01f);
    EXPECT_GT(Physics::Inspect().sweptMoves, 0) << "the slide was swept";
}
