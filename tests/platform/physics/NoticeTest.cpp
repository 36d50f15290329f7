// Trigger enter/exit and collision-enter notices, delivered after the step to both objects.
#include "PhysicsFixture.h"
#include "platform/physics/MeshCollider.h"
#include "platform/scenes/SceneObjects.h"

using PhysicsNotices = PhysicsTest;

namespace {
using Notices = std::vector<std::string>;

// A ball gliding along x at 5 m/s without gravity.
Rigidbody& Glide(GameObject& ball) {
    Rigidbody& rb = *ball.GetComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.setVelocity({5, 0, 0});
    return rb;
}
}  // namespace

TEST_F(PhysicsNotices, TriggerEnterAndExitReachBothObjectsOnce) {
    GameObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    NoticeRecorder& zoneLog = Record(zone);
    GameObject& ball = Sphere("Ball", {-3, 0, 0}, 0.25f);
    NoticeRecorder& ballLog = Record(ball);
    Glide(ball);
    Steps(60);  // 6 m: in, through and out
    EXPECT_EQ(zoneLog.notices, (Notices{"Enter:Ball", "Exit:Ball"}));
    EXPECT_EQ(ballLog.notices, (Notices{"Enter:Zone", "Exit:Zone"}));
    EXPECT_GT(ball.transform().position().x, 1.25f) << "a trigger does not stop the ball";
}

TEST_F(PhysicsNotices, StaticCollidersMovedByTheirTransformTripTriggers) {
    // The chain's volume has no body: it is carried along the track by its transform.
    Box("EndZone", {0, 0, 0}, {1, 1, 1}, true);
    GameObject& chain = Box("Chain", {-3, 0, 0}, {1, 1, 1}, true);
    NoticeRecorder& log = Record(chain);
    Steps(2);
    for (int i = 0; i < 20; ++i) {
        chain.transform().Translate({0.15f, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(log.notices, (Notices{"Enter:EndZone"}));
}

TEST_F(PhysicsNotices, ColliderSwitchedOffOrDestroyedInsideATriggerLeavesWithoutExit) {
    GameObject& zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    NoticeRecorder& zoneLog = Record(zone);
    GameObject& off = Sphere("Off", {0, 0, 0});
    GameObject& gone = Sphere("Gone", {1, 0, 0});
    off.GetComponent<Rigidbody>()->setUseGravity(false);
    gone.GetComponent<Rigidbody>()->setUseGravity(false);
    Steps(1);
    ASSERT_EQ(zoneLog.notices.size(), 2u);

    off.GetComponent<SphereCollider>()->setEnabled(false);
    Destroy(gone);
    Steps(3);
    EXPECT_EQ(zoneLog.notices.size(), 2u) << "no exit notices";

    off.GetComponent<SphereCollider>()->setEnabled(true);
    Steps(1);
    EXPECT_EQ(zoneLog.notices.back(), "Enter:Off") << "coming back is a new entry";

    // Switching the trigger itself off (the chain's volume at the end of a level) is no exit either.
    NoticeRecorder& offLog = Record(off);
    zone.GetComponent<BoxCollider>()->setEnabled(false);
    Steps(3);
    EXPECT_EQ(zoneLog.notices.size(), 3u);
    EXPECT_TRUE(offLog.notices.empty());
}

TEST_F(PhysicsNotices, CollisionEnterOnImpactOnceWithContactFacts) {
    GameObject& peg = Box("Peg", {0, 0, 0}, {4, 1, 4});
    NoticeRecorder& pegLog = Record(peg);
    GameObject& ball = Sphere("Ball", {0, 2, 0});
    NoticeRecorder& ballLog = Record(ball);
    Steps(100);  // falls, lands, rests
    EXPECT_EQ(pegLog.notices, (Notices{"Collision:Ball"}));
    ASSERT_EQ(ballLog.notices, (Notices{"Collision:Peg"}));
    const Collision& hit = ballLog.collisions[0];
    EXPECT_EQ(hit.collider.get(), peg.GetComponent<BoxCollider>());
    EXPECT_FALSE(hit.rigidbody) << "the peg is static";
    EXPECT_GT(hit.relativeVelocity.y, 3.0f) << "the peg comes up at the falling ball";
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f) << "the normal points from the peg to the ball";
    EXPECT_NEAR(hit.contacts[0].point.y, 0.5f, 0.05f);
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f) << "the ball rests on the peg";
}

TEST_F(PhysicsNotices, AThrowingHandlerDoesNotStopTheOtherNotices) {
    class Thrower final : public Component {
    protected:
        void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
    };
    LogCapture log;
    GameObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    zone.AddComponent<Thrower>();
    NoticeRecorder& zoneLog = Record(zone);
    GameObject& ball = Sphere("Ball", {0, 0, 0}, 0.25f);
    NoticeRecorder& ballLog = Record(ball);
    ball.GetComponent<Rigidbody>()->setUseGravity(false);
    Steps(1);
    EXPECT_EQ(zoneLog.notices, (Notices{"Enter:Ball"}));
    EXPECT_EQ(ballLog.notices, (Notices{"Enter:Zone"}));
    EXPECT_TRUE(log.Contains("OnTriggerEnter")) << log.Text();
}

TEST_F(PhysicsNotices, TriggerOnAMovingKinematicBodyKeepsItsBallsWhileResizedAndLosesThoseThatLeave) {
    // The chain's volume: a trigger box on a kinematic body carried along x, resized every frame.
    GameObject& chain = Box("Chain", {0, 0, 0}, {4, 4, 4}, true);
    chain.AddComponent<Rigidbody>().setIsKinematic(true);
    NoticeRecorder& chainLog = Record(chain);
    GameObject& stays = Sphere("Stays", {0, 0, 0}, 0.25f);
    GameObject& leaves = Sphere("Leaves", {1, 0, 0}, 0.25f);
    for (GameObject* ball : {&stays, &leaves}) {
        Rigidbody& rb = *ball->GetComponent<Rigidbody>();
        rb.setUseGravity(false);
        rb.setVelocity({5, 0, 0});  // keeps up with the box
    }
    Steps(1);
    ASSERT_EQ(chainLog.notices, (std::vector<std::string>{"Enter:Stays", "Enter:Leaves"}));
    BoxCollider& box = *chain.GetComponent<BoxCollider>();
    for (int i = 0; i < 40; ++i) {
        chain.transform().Translate({5 * kDt, 0, 0});
        box.setSize(i % 2 ? glm::vec3(4, 4, 4) : glm::vec3(4.5f, 4, 4));
        if (i == 20) leaves.transform().Translate({0, 10, 0});
        Steps(1);
    }
    EXPECT_EQ(chainLog.notices, (std::vector<std::string>{"Enter:Stays", "Enter:Leaves", "Exit:Leaves"}));
}

// A box trigger carried over a static triangle mesh (the chain's volume over the track) is told
// when it starts and stops touching the mesh, even when rotated, and a near miss is no touch.
TEST_F(PhysicsNotices, ABoxTriggerCarriedOverAStaticMeshEntersAndLeavesIt) {
    GameObject& floor = GameObject::Create("Floor");
    floor.AddComponent<MeshCollider>().SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    GameObject& chain = Box("Chain", {-9, 0.4f, 0}, {2, 1, 2}, true);
    chain.transform().setEulerAngles({0, 30, 0});
    chain.AddComponent<Rigidbody>().setIsKinematic(true);
    NoticeRecorder& log = Record(chain);
    NoticeRecorder& floorLog = Record(floor);
    Steps(2);
    EXPECT_TRUE(log.notices.empty()) << "beside the mesh, no touch";
    chain.transform().setPosition({0, 0.4f, 0});  // its lower face 0.1 below the floor
    Steps(2);
    EXPECT_EQ(log.notices, (Notices{"Enter:Floor"}));
    EXPECT_EQ(floorLog.notices, (Notices{"Enter:Chain"}));
    chain.transform().setPosition({0, 0.6f, 0});  // 0.1 above it
    Steps(2);
    EXPECT_EQ(log.notices, (Notices{"Enter:Floor", "Exit:Floor"}));
}
