/*
 * Checks how a camera brain chooses among virtual cameras and blends between them, and how one of
 * them frames a group of targets. The fixture resets the engine around each test, sets up a main
 * camera with a brain and lets tests add shots at known positions. A test changes priorities,
 * activity, blend settings or targets and then steps the engine, because the brain takes up such
 * changes during a step. Steps last 0.1 s unless told otherwise, which makes ten of them one full
 * blend of 1 s.
 */
#include <gtest/gtest.h>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraTargetGroup.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/scenes/SceneObjects.h"

namespace {
// A main camera with a brain and shots placed at fixed poses (no targets, no damping).
class CameraRig : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Time::setMaximumFrameTime(0.0f);  // every Frames step below is one frame call
        GameObject& main = GameObject::Create("Main Camera");
        main.AddComponent<Camera>();
        brain = &main.AddComponent<CameraBrain>();
    }
    void TearDown() override { Engine::Reset(); }

    // Shots are active from creation, so among equal priorities the one created last wins until
    // another is activated again.
    VirtualCamera& Shot(const char* name, glm::vec3 at, int priority = 10) {
        GameObject& o = GameObject::Create(name);
        o.transform().setPosition(at);
        VirtualCamera& v = o.AddComponent<VirtualCamera>();
        v.setPriority(priority);
        return v;
    }
    glm::vec3 CameraAt() const { return brain->transform().position(); }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) Engine::Step(dt);
    }
    // Points to a component held by its game object; SetUp sets it anew after each engine reset.
    CameraBrain* brain = nullptr;
};
}  // namespace

TEST_F(CameraRig, HighestPriorityIsLiveAndAmongEqualsTheLastActivated) {
    VirtualCamera& a = Shot("A", {0, 0, 0});
    VirtualCamera& b = Shot("B", {10, 0, 0});
    VirtualCamera& low = Shot("Low", {-10, 0, 0}, 1);
    // Low was created last but has priority 1 against 10, so the order of activation does not help
    // it.
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), &b) << "equal priorities: the one activated last";
    EXPECT_FALSE(brain->isBlending()) << "the first shot is a cut";
    EXPECT_EQ(CameraAt(), glm::vec3(10, 0, 0));

    // No frame runs between these calls, so the order has to be noted at each activation and not
    // worked out at the next step. A is activated last and must win over B.
    b.gameObject().SetActive(false);
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);  // activating an object makes its shot live again
    b.gameObject().SetActive(true);
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), &a);
    low.setPriority(50);
    Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), &low);
}

TEST_F(CameraRig, BlendsFollowTheDefaultBlendInGameTime) {
    Shot("Start", {0, 0, 0});
    Frames(1);
    struct Case {
        Ease style;
        float atHalf;  // share of the way at half the blend time
    };
    // The end zone's camera changes use the plain ease-in and ease-out, by the tweens' names.
    const Case cases[] = {{Ease::Linear, 0.5f}, {Ease::InQuad, 0.25f}, {Ease::OutQuad, 0.75f}, {Ease::InOutQuad, 0.5f}};
    // Each case goes from x - 10 to x. The older shots stay active, and the new one takes over
    // because it has the same priority and was activated last.
    float x = 0.0f;
    for (const Case& c : cases) {
        brain->defaultBlend = {c.style, 1.0f};
        x += 10.0f;
        Shot("Next", {x, 0, 0});
        Frames(1);  // the change happens here: still at the old pose
        EXPECT_NEAR(CameraAt().x, x - 10.0f, 1e-4f);
        // Five steps of 0.1 s are half of the 1 s blend. InQuad is then at 0.5 * 0.5 = 0.25, or
        // 2.5 of the 10 units, and OutQuad at 0.75, or 7.5 units.
        Frames(5);
        EXPECT_NEAR(CameraAt().x, x - 10.0f + 10.0f * c.atHalf, 1e-3f) << static_cast<int>(c.style);
        Time::setTimeScale(0.0f);
        // 2 s of unscaled time, twice the whole blend, so a blend that ignored the time scale
        // would have finished.
        Frames(20);
        EXPECT_NEAR(CameraAt().x, x - 10.0f + 10.0f * c.atHalf, 1e-3f) << "no progress at time scale 0";
        Time::setTimeScale(1.0f);
        // Brings the blend to 1.1 s; the spare step keeps rounding in the sum of 0.1 s steps from
        // leaving it just short of its end.
        Frames(6);
        EXPECT_FALSE(brain->isBlending());
        EXPECT_NEAR(CameraAt().x, x, 1e-4f);
    }
    brain->defaultBlend = {Ease::InQuad, 0.0f};  // a blend of no time is a cut
    Shot("Cut", {100, 0, 0});
    Frames(1);
    EXPECT_NEAR(CameraAt().x, 100.0f, 1e-4f);
}

TEST_F(CameraRig, ShotFramesItsTargetGroupAndSurvivesDestroyedMembers) {
    GameObject& groupObject = GameObject::Create("Group");
    CameraTargetGroup& group = groupObject.AddComponent<CameraTargetGroup>();
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().setPosition({0, 0, 20});
    group.AddMember(ball.transform(), 1, 1);
    VirtualCamera& shot = Shot("Follow", {0, 0, 0});
    shot.setFollow(&groupObject.transform());
    shot.setLookAt(&groupObject.transform());
    shot.setFollowOffset({0, 6, -8});
    Frames(1);
    // The group sits on the ball at (0, 0, 20), and adding the offset (0, 6, -8) gives (0, 6, 12).
    // From there the way back to the group is (0, -6, 8), the direction checked below.
    EXPECT_NEAR(glm::distance(CameraAt(), glm::vec3(0, 6, 12)), 0.0f, 1e-3f) << "a small group keeps the offset";
    const glm::vec3 forward = brain->transform().forward();
    EXPECT_GT(glm::dot(forward, glm::normalize(glm::vec3(0, -6, 8))), 0.999f) << "aimed at the group";

    GameObject& far = GameObject::Create("Far");
    far.transform().setPosition({30, 0, 20});
    group.AddMember(far.transform(), 1, 1);
    // Called directly, so the new pose is there without a frame or damping. The members are now 30
    // apart, which gives a sphere of radius 15 + 1 = 16 around (15, 0, 20); the plain offset is
    // only 10 long, so the shot has to move out.
    shot.UpdatePose(0, /*snap=*/true);
    const float distance = glm::length(shot.pose().position - group.BoundingSphere().center);
    EXPECT_GT(distance, 20.0f) << "backs off to hold the wide group";

    Destroy(&far);
    Destroy(&ball);
    Frames(3);  // members gone without removal: no crash, the camera stays put
    EXPECT_EQ(brain->activeVirtualCamera(), &shot);
}
