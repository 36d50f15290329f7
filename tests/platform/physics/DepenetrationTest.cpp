// Bodies that start inside each other, or away from their joint's anchor, settle where they
// belong at a bounded speed instead of being thrown there.
#include <algorithm>

#include "PhysicsFixture.h"

namespace {
class Depenetration : public PhysicsTest {};

// Above the engine's caps (1 m/s apart, 2 m/s back onto a joint axis) with room for the solver's
// iterations; far below what uncapped corrections give (5 and 12 m/s in these set-ups).
constexpr float kPartingSpeed = 1.2f;
constexpr float kJointSpeed = 2.4f;
}  // namespace

TEST_F(Depenetration, OverlappingSpheresPartSlowlyAndKeepNoMomentum) {
    struct Case {
        const char* what;
        glm::vec3 offset;  // of the second sphere from the first
    };
    for (const Case& c :
         {Case{"coincident", {0, 0, 0}}, Case{"half inside", {0.25f, 0, 0}}, Case{"barely inside", {0, 0.45f, 0}}}) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        Physics::setGravity({0, 0, 0});
        Rigidbody* a = Sphere("A", {0, 0, 0}, 0.25f).GetComponent<Rigidbody>();
        Rigidbody* b = Sphere("B", c.offset, 0.25f).GetComponent<Rigidbody>();
        float fastest = 0.0f, distance = glm::length(c.offset);
        for (int i = 0; i < 60; ++i) {
            Steps(1);
            const float now = glm::distance(a->position(), b->position());
            fastest = std::max(fastest, (now - distance) / kDt);
            distance = now;
        }
        EXPECT_LE(fastest, kPartingSpeed) << "parting speed in m/s";
        EXPECT_GE(distance, 0.5f - 0.05f) << "apart within 1.2 s";
        EXPECT_LT(glm::length(a->velocity()) + glm::length(b->velocity()), 0.05f) << "moved, not pushed";
    }
}

TEST_F(Depenetration, ABodyMadeAwayFromItsLockedAxisIsBroughtBackWithoutBeingThrown) {
    Physics::setGravity({0, 0, 0});
    GameObject& holder = GameObject::Create("Holder");
    Rigidbody& anchor = holder.AddComponent<Rigidbody>();
    anchor.setIsKinematic(true);
    GameObject& ball = Sphere("Ball", {1.2f, 0, 0}, 0.25f);
    Rigidbody* rb = ball.GetComponent<Rigidbody>();
    ConfigurableJoint& joint = ball.AddComponent<ConfigurableJoint>();
    joint.setConnectedBody(&anchor);
    joint.setAutoConfigureConnectedAnchor(false);
    joint.setConnectedAnchor({0, 0, 0});
    joint.setXMotion(ConfigurableJointMotion::Locked);

    float fastest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        fastest = std::max(fastest, glm::length(rb->velocity()));
    }
    EXPECT_LE(fastest, kJointSpeed);
    EXPECT_NEAR(rb->position().x, 0.0f, 1e-3f) << "on its axis within 1.2 s";
    EXPECT_LT(glm::length(rb->velocity()), 0.01f) << "and at rest there";
}
