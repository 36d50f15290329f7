// ConfigurableJoint: drives, limits, breaking, and values Bullet cannot take as they stand.
#include <cmath>
#include <limits>

#include "PhysicsFixture.h"
#include "platform/scenes/SceneObjects.h"

namespace {
// The largest finite float, given as a drive's maximum force, leaves the drive in effect uncapped
// without putting an infinity into it.
constexpr float kMaxFloat = 3.4028235e38f;

class Joints : public PhysicsTest {
protected:
    // A kinematic holder at the origin and a ball at `at` hanging from it by a joint whose
    // connected anchor is the holder's origin.
    ConfigurableJoint& Hang(const glm::vec3& at, const JointDrive& drive, bool gravity = false) {
        GameObject& holder = GameObject::Create("Holder");
        holder_ = &holder.AddComponent<Rigidbody>();
        holder_->setIsKinematic(true);
        GameObject& ball = Sphere("Ball", at);
        ball_ = ball.GetComponent<Rigidbody>();
        ball_->setUseGravity(gravity);
        ConfigurableJoint& joint = ball.AddComponent<ConfigurableJoint>();
        joint.setConnectedBody(holder_);
        // Auto-configuration has to be off: it would take the anchor from where the ball starts,
        // as AutoConfiguredConnectedAnchorIsReadBack shows, and the drives would then find the
        // ball already at its goal.
        joint.setAutoConfigureConnectedAnchor(false);
        joint.setConnectedAnchor({0, 0, 0});
        // The three drives share one setting, and no axis motion is set here, so a test that needs
        // a locked or limited axis sets it on the returned joint.
        joint.setXDrive(drive);
        joint.setYDrive(drive);
        joint.setZDrive(drive);
        return joint;
    }
    // Both pointers follow the latest Hang call and are null before the first. A test that hangs
    // two balls must save the first pointer before hanging the second.
    Rigidbody* holder_ = nullptr;
    Rigidbody* ball_ = nullptr;
};
}  // namespace

TEST_F(Joints, DrivesPullTheBallToTheConnectedAnchor) {
    Hang({0.5f, -0.3f, 0.2f}, {50.0f, 5.0f, kMaxFloat});
    // 200 steps are 4 s. With mass 1 and damper 5 the swing decays roughly as exp(-2.5 t), so the
    // starting distance of about 0.62 shrinks to some 0.00003, far inside the 0.01 tolerance.
    Steps(200);
    EXPECT_LT(glm::length(ball_->position()), 0.01f);
    EXPECT_LT(glm::length(ball_->velocity()), 0.01f);
}

TEST_F(Joints, ADriveActsOnlyAlongItsAxis) {
    // An empty drive has no spring, so the ball hangs free on every axis until the y drive is set
    // on the next line.
    ConfigurableJoint& joint = Hang({0.5f, -0.4f, 0.0f}, {});
    joint.setYDrive({80.0f, 8.0f, kMaxFloat});
    Steps(150);
    EXPECT_NEAR(ball_->position().y, 0.0f, 0.01f);
    EXPECT_NEAR(ball_->position().x, 0.5f, 1e-4f) << "no x drive, free x motion";
}

TEST_F(Joints, TargetPositionShiftsWhereTheDrivesSettle) {
    ConfigurableJoint& joint = Hang({0, 0, 0}, {60.0f, 6.0f, kMaxFloat});
    // The ball starts on the anchor, so any offset it ends with comes from the target. The offset
    // keeps the target's sign: -0.5 in y settles at y = -0.5.
    joint.setTargetPosition({0, -0.5f, 0.25f});
    Steps(200);
    EXPECT_NEAR(ball_->position().y, -0.5f, 0.01f);
    EXPECT_NEAR(ball_->position().z, 0.25f, 0.01f);
}

TEST_F(Joints, LockedAndLimitedAxesHoldTheBall) {
    ConfigurableJoint& joint = Hang({0, 0, 0}, {}, true);
    joint.setXMotion(ConfigurableJointMotion::Locked);
    joint.setZMotion(ConfigurableJointMotion::Locked);
    joint.setYMotion(ConfigurableJointMotion::Limited);
    // The first value is the limit, the distance the ball may move from the anchor along the
    // limited axis. Without drives only this stops the fall: 0.3 m takes about 0.25 s, and the 100
    // steps last 2 s.
    joint.setLinearLimit({0.3f, 0, 0});
    Steps(100);
    EXPECT_NEAR(ball_->position().y, -0.3f, 0.02f) << "gravity pulls it to the limit";
    EXPECT_NEAR(ball_->position().x, 0.0f, 1e-3f);
}

TEST_F(Joints, RewritingDrivesEveryStepDoesNotDisturbTheJoint) {
    // Two identical chains; one gets its drives written again before every step. Any rebuild
    // would show as a different path.
    const JointDrive drive{40.0f, 2.0f, kMaxFloat};
    ConfigurableJoint& rewritten = Hang({0.4f, -0.2f, 0}, drive, true);
    // Saved now because the second Hang overwrites ball_.
    Rigidbody* first = ball_;
    Hang({10.4f, -0.2f, 0}, drive, true);
    // Hang makes its holder at the origin. Moving it before the first step gives the second ball
    // the same 0.4 offset from its anchor as the first, so both chains start alike, 10 m apart.
    holder_->transform().setPosition({10, 0, 0});
    Rigidbody* second = ball_;
    for (int i = 0; i < 100; ++i) {
        rewritten.setYDrive(drive);
        rewritten.setZDrive(drive);
        Steps(1);
    }
    // glm compares the components exactly, so a deviation too small for a tolerance to catch still
    // fails.
    EXPECT_EQ(first->position() + glm::vec3(10, 0, 0), second->position());
}

TEST_F(Joints, AFiniteMaximumForceCapsTheDrive) {
    Hang({0, -1.0f, 0}, {});
    ConfigurableJoint& joint = *ball_->GetComponent<ConfigurableJoint>();
    joint.setYDrive({1000.0f, 0.0f, 2.0f});  // would pull with 1000 N; capped at 2 N
    Steps(1);
    Steps(1);
    // The ball starts 1 m below the anchor, so the drive pulls upwards. 2 N on 1 kg for 0.02 s
    // adds 0.04 m/s per step, 0.08 after two; uncapped, the first step alone would add about 20
    // m/s.
    EXPECT_NEAR(ball_->velocity().y, 2.0f * 2 * kDt, 1e-3f) << "a = F / m with m = 1";
}

TEST_F(Joints, ExtremeValuesStayFiniteAndGainNoEnergy) {
    const float inf = std::numeric_limits<float>::infinity();
    // 1e30 fits in a float but its square does not, so a solver that multiplies spring, damper or
    // mass terms carelessly ends up with infinities or NaNs.
    ConfigurableJoint& joint = Hang({3, -2, 1}, {1e30f, 1e30f, kMaxFloat}, true);
    joint.setBreakForce(inf);
    joint.setBreakTorque(inf);
    joint.setXDrive({inf, 0, kMaxFloat});  // undamped: swings, but must never swing wider
    float widest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        Steps(1);
        // The ball starts at rest at x = 3, so an undamped spring may bring it back to 3 at most.
        // A larger value, beyond the small tolerance, means the integration added energy.
        widest = std::max(widest, std::abs(ball_->position().x));
    }
    const PhysicsStats stats = Physics::Inspect();
    EXPECT_EQ(stats.nonFiniteBodies, 0u);
    EXPECT_EQ(stats.repairedBodies, 0u);
    EXPECT_EQ(stats.brokenJoints, 0u);
    // Still one joint: the infinite break limits neither broke it nor made the world drop it.
    EXPECT_EQ(stats.joints, 1u);
    EXPECT_LE(widest, 3.0f + 1e-3f);
    EXPECT_NEAR(ball_->position().y, 0.0f, 0.01f) << "the damped axes settle";
    EXPECT_NEAR(ball_->position().z, 0.0f, 0.01f);
}

TEST_F(Joints, BreaksAboveItsBreakForceNoticesOnceThenIsGone) {
    // Holding a 1 kg ball against gravity takes 9.81 N.
    ConfigurableJoint& strong = Hang({0, 0, 0}, {}, true);
    strong.setYMotion(ConfigurableJointMotion::Locked);
    strong.setBreakForce(20.0f);
    NoticeRecorder& strongLog = Record(strong.gameObject());
    // Built by hand instead of through Hang, so that ball_ keeps pointing at the strong joint's
    // ball. Five metres of distance keep the two balls from touching.
    GameObject& weakHolder = GameObject::Create("WeakHolder");
    weakHolder.transform().setPosition({5, 0, 0});
    Rigidbody& weakBody = weakHolder.AddComponent<Rigidbody>();
    weakBody.setIsKinematic(true);
    GameObject& weakBall = Sphere("WeakBall", {5, 0, 0});
    ConfigurableJoint& weak = weakBall.AddComponent<ConfigurableJoint>();
    weak.setConnectedBody(&weakBody);
    weak.setYMotion(ConfigurableJointMotion::Locked);
    weak.setBreakForce(5.0f);
    NoticeRecorder& weakLog = Record(weakBall);
    // A Ref turns false once its object is destroyed, which lets the test ask about the joint
    // without touching the reference `weak` after the break.
    Ref<ConfigurableJoint> weakRef(weak);

    Steps(1);
    EXPECT_EQ(weakLog.notices, (std::vector<std::string>{"Break"}));
    EXPECT_GT(weakLog.lastBreakForce, 5.0f);
    EXPECT_FALSE(weakRef) << "the joint is destroyed right after its notice";
    EXPECT_EQ(weakBall.GetComponent<ConfigurableJoint>(), nullptr);

    Steps(50);
    EXPECT_EQ(weakLog.notices.size(), 1u) << "one notice";
    // 50 steps are 1 s, in which a free ball drops about 4.9 m.
    EXPECT_LT(weakBall.transform().position().y, -1.0f) << "the ball falls freely";
    EXPECT_TRUE(strongLog.notices.empty());
    EXPECT_NEAR(ball_->position().y, 0.0f, 0.01f);
    // The break happened in the first step and is still counted 50 steps later, so this counter
    // adds up over the run instead of starting afresh each step.
    EXPECT_EQ(Physics::Inspect().brokenJoints, 1u);
}

TEST_F(Joints, AutoConfiguredConnectedAnchorIsReadBack) {
    GameObject& holder = GameObject::Create("Holder");
    holder.transform().setPosition({1, 2, 3});
    Rigidbody& body = holder.AddComponent<Rigidbody>();
    body.setIsKinematic(true);
    GameObject& ball = Sphere("Ball", {1, 1, 3});
    ball.GetComponent<Rigidbody>()->setUseGravity(false);
    ConfigurableJoint& joint = ball.AddComponent<ConfigurableJoint>();
    joint.setConnectedBody(&body);
    Steps(1);
    // The anchor is in the holder's space: the ball at (1, 1, 3) less the holder at (1, 2, 3)
    // gives (0, -1, 0).
    EXPECT_NEAR(glm::length(joint.connectedAnchor() - glm::vec3(0, -1, 0)), 0.0f, 1e-5f);
}

TEST_F(Joints, InstantiatedCopiesCarryEveryJointAndBodySetting) {
    ConfigurableJoint& joint = Hang({0, -1, 0}, {200.0f, 3.0f, kMaxFloat});
    // Force and torque get different values so that a copy which swapped them would fail.
    joint.setBreakForce(70.0f);
    joint.setBreakTorque(80.0f);
    joint.setYMotion(ConfigurableJointMotion::Limited);
    joint.setLinearLimit({0.25f, 0, 0});
    joint.setAnchor({0, 0.1f, 0});
    ball_->setMass(3.0f);
    ball_->setDrag(0.4f);
    GameObject& copy = Instantiate(joint.gameObject(), {4, 0, 0}, glm::quat(1, 0, 0, 0));
    const ConfigurableJoint& c = *copy.GetComponent<ConfigurableJoint>();
    // The holder lies outside the copied object, so the copy's joint must point to the same
    // holder, not to a clone or to nothing.
    EXPECT_EQ(c.connectedBody().get(), holder_);
    EXPECT_EQ(c.yDrive(), (JointDrive{200.0f, 3.0f, kMaxFloat}));
    EXPECT_EQ(c.breakForce(), 70.0f);
    EXPECT_EQ(c.breakTorque(), 80.0f);
    EXPECT_EQ(c.yMotion(), ConfigurableJointMotion::Limited);
    EXPECT_EQ(c.linearLimit().limit, 0.25f);
    EXPECT_EQ(c.anchor(), glm::vec3(0, 0.1f, 0));
    EXPECT_FALSE(c.autoConfigureConnectedAnchor());
    const Rigidbody& rb = *copy.GetComponent<Rigidbody>();
    EXPECT_EQ(rb.mass(), 3.0f);
    EXPECT_EQ(rb.drag(), 0.4f);
    EXPECT_FALSE(rb.useGravity());
    EXPECT_EQ(copy.GetComponent<SphereCollider>()->radius(), 0.5f);
}

TEST_F(Joints, JointsLeaveInAnyOrderAndTheOthersStillHold) {
    // Balls locked in place by joints: even ones to a kinematic holder they overlap (their
    // collisions with it off while joined), odd ones to the world, away from the holder.
    GameObject& holder = Box("Holder", {0, 0, 0}, {20, 1, 20});
    Rigidbody& holderBody = holder.AddComponent<Rigidbody>();
    holderBody.setIsKinematic(true);
    std::vector<GameObject*> balls;
    std::vector<NoticeRecorder*> heard;
    for (int i = 0; i < 8; ++i) {
        const bool toHolder = i % 2 == 0;
        GameObject& ball = Sphere("Ball" + std::to_string(i), {float(i) - 3.5f, 0.6f, toHolder ? 0.0f : 15.0f}, 0.25f);
        ConfigurableJoint& joint = ball.AddComponent<ConfigurableJoint>();
        // A null connected body ties the joint to the world.
        joint.setConnectedBody(toHolder ? &holderBody : nullptr);
        joint.setXMotion(ConfigurableJointMotion::Locked);
        joint.setYMotion(ConfigurableJointMotion::Locked);
        joint.setZMotion(ConfigurableJointMotion::Locked);
        balls.push_back(&ball);
        heard.push_back(&Record(ball));
    }
    Steps(5);
    // The order takes the first, the last, its neighbour and one from the middle, mixing holder
    // and world joints, so removal cannot lean on creation order. Balls 1, 2, 4 and 5 stay joined.
    for (const int i : {0, 7, 6, 3}) DestroyImmediate(*balls[std::size_t(i)]->GetComponent<ConfigurableJoint>());
    // 25 steps are 0.5 s: a freed odd ball falls about 1.2 m, from 0.6 to below zero, while a
    // freed even one comes to rest near 0.5 + 0.25 = 0.75.
    Steps(25);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("ball " + std::to_string(i));
        const bool freed = i == 0 || i == 7 || i == 6 || i == 3;
        const float y = balls[std::size_t(i)]->transform().position().y;
        const bool hitHolder = !heard[std::size_t(i)]->notices.empty();
        if (!freed) {
            EXPECT_NEAR(y, 0.6f, 0.01f) << "still held";
            EXPECT_FALSE(hitHolder) << "collisions with what holds it stay off";
        } else if (i % 2 == 0) {
            EXPECT_TRUE(hitHolder) << "collides with the holder once let go";
            EXPECT_GT(y, 0.7f) << "pushed out onto it";
        } else {
            EXPECT_LT(y, 0.0f) << "falls once let go";
        }
    }
}
