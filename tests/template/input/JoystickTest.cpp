/*
 * Tests the on-screen joystick from pointer input to movement of a body. The fixture loads a scene
 * with camera, player and joystick, and runs one frame before it reads anything. The first test
 * drags the knob and checks the ring, the knob and the resulting vector; the second sets that
 * vector by hand and checks how the camera's heading turns it into a world direction and a
 * velocity. The vector on the shared JoystickMovement instance is the link between both halves.
 * The last test asks for input with no joystick present.
 */
#include "input/JoystickMovement.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scenes/SceneObjects.h"
#include "support/GameHarness.h"
#include "util/MorvUtility.h"

using MorvGames::InputSystem::JoystickMovement;

namespace {
// A 540 x 960 screen and a canvas at scale 1. The joystick's area is the lower half of the
// screen; its ring rests at (270, 200) with a rectangle 200 high and is the area's first child
// (scale 1), so the radius is 100.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 10, -10], "components": [{"type": "Camera"}]},
  {"name": "Player", "components": [{"type": "Rigidbody", "useGravity": false},
                                    {"type": "PlayerMovementJoystickExample"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [540, 960]}],
   "children": [
     {"name": "Area",
      "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
                     {"type": "Image", "color": [1, 1, 1, 0.05]},
                     {"type": "JoystickMovement", "innerJoystick": "Canvas/Area/Ring/Knob",
                      "outerJoystick": "Canvas/Area/Ring", "description": "drag to move"}],
      "children": [
        {"name": "Ring", "components": [{"type": "UIRect", "anchoredPosition": [0, -40], "sizeDelta": [200, 200]},
                                        {"type": "Image", "shape": "Circle"}],
         "children": [{"name": "Knob", "components": [{"type": "UIRect", "sizeDelta": [80, 80]},
                                                     {"type": "Image", "shape": "Circle"}]}]}]}]}]})";

struct JoystickTest : ::testing::Test {
    GameHarness game;
    // These three stay null until SetUp has loaded the scene; they point into it and own nothing.
    JoystickMovement* joystick = nullptr;
    Transform* ring = nullptr;
    Transform* knob = nullptr;

    void SetUp() override {
        game.WriteAsset("build.json", R"({"scenes": ["joystick.json"]})");
        game.WriteAsset("joystick.json", kScene);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointers without checking them.
        ASSERT_TRUE(game.Start(0));
        game.Frames(1);  // the joystick takes its rest position and radius before its first frame
        joystick = JoystickMovement::Instance.get();
        ASSERT_NE(joystick, nullptr);
        // Children are taken by position: the ring must remain the area's first child and the knob
        // the ring's first, as in the scene text.
        ring = &joystick->transform().GetChild(0);
        knob = &ring->GetChild(0);
    }
    void Step() { game.Frames(1); }
    // Drops z. With the canvas at scale 1, positions can be compared directly with the pointer's
    // pixels.
    static glm::vec2 At(const Transform* t) { return glm::vec2(t->position()); }
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}
}  // namespace

TEST_F(JoystickTest, KnobFollowsWithinTheRadiusAndReleaseReturnsToTheFirstFramesPlace) {
    EXPECT_FLOAT_EQ(joystick->radius(), 100.0f);
    // The area covers the lower 480 pixels, so its centre is (270, 240); the ring's offset of -40
    // puts it at y = 200.
    ExpectNear(At(ring), {270, 200}, "ring at rest");

    // The press must fall in the lower half of the screen, where the joystick's area lies.
    InputFeed::PointerDown(0, 200, 150);
    Step();
    ExpectNear(At(ring), {200, 150}, "the ring jumps to the press");
    ExpectNear(At(knob), {200, 150}, "and so does the knob");
    EXPECT_FALSE(joystick->IsMoving()) << "no vector until the first drag";

    // The drag is 250 long but the radius is 100, so the knob ends at 200 + 100 = 300.
    InputFeed::PointerMove(450, 150);  // 250 to the right: beyond the rim
    Step();
    ExpectNear(joystick->joystickVector, {1, 0}, "vector at the rim and beyond");
    ExpectNear(At(knob), {300, 150}, "the knob stops at the radius");
    ExpectNear(At(ring), {200, 150}, "the ring stays at the press point");

    // The distance is 50, half the radius, yet the vector is (40, 30) / 50 = (0.8, 0.6) with
    // length 1. It carries a direction and not how far the knob is pushed.
    InputFeed::PointerMove(240, 180);  // 40 right, 30 up: inside the radius
    Step();
    ExpectNear(joystick->joystickVector, {0.8f, 0.6f}, "unit vector towards the pointer");
    ExpectNear(At(knob), {240, 180}, "inside the radius the knob sits at the pointer");
    EXPECT_TRUE(joystick->IsMoving());

    // A drag of length 0 has no direction, and dividing by its length would not give a usable
    // vector.
    InputFeed::PointerMove(200, 150);  // back onto the press point
    Step();
    ExpectNear(joystick->joystickVector, {0, 0}, "a drag onto the press point: zero vector");

    InputFeed::PointerUp(0, 200, 150);
    Step();
    ExpectNear(joystick->joystickVector, {0, 0}, "idle");
    ExpectNear(At(ring), {270, 200}, "released: the ring's place of the first frame");
    ExpectNear(At(knob), {270, 200}, "and the knob with it");
}

// The yaw is in degrees. In `stick`, x is right and y is up; in `expected`, x is world x and y is
// world z.
struct HeadingCase {
    float cameraYaw;
    glm::vec2 stick;
    glm::vec2 expected;
};

TEST_F(JoystickTest, DirectionIsRelativeToTheCamerasHeadingAndDrivesTheBody) {
    Transform& camera = Camera::main()->transform();
    // A separate bare object takes the turns, so its rotation changes only through the calls made
    // here.
    Transform& probe = GameObject::Create("Probe").transform();
    // With the camera turned by 90 degrees its right side points along world -z, which is why
    // stick (1, 0) gives (0, -1).
    const HeadingCase cases[] = {
        {0, {0, 1}, {0, 1}},                         // up: the camera's horizontal forward, world +z
        {0, {1, 0}, {1, 0}},                         // right: world +x
        {90, {0, 1}, {1, 0}},                        // camera turned to +x: up goes along +x
        {90, {1, 0}, {0, -1}}, {0, {0, 0}, {0, 0}},  // idle
    };
    for (const HeadingCase& c : cases) {
        // The pitch of 30 degrees must have no effect. If the camera's tilted forward were used as
        // it is, its horizontal part would be only about 0.87 long.
        camera.setRotation(Math::Euler(30, c.cameraYaw, 0));
        // No pointer is down, so the vector is set directly, without a drag.
        joystick->joystickVector = c.stick;
        const glm::quat before = probe.rotation();
        const glm::vec2 v = MorvUtility::MorvJoystickInput(probe, false);
        ExpectNear(v, c.expected, "heading");
        EXPECT_EQ(probe.rotation(), before) << "canRotate false never turns the player";
        MorvUtility::MorvJoystickInput(probe, true);
        // An idle stick gives no direction that the probe's forward could be compared with.
        if (c.stick != glm::vec2(0.0f)) {
            EXPECT_NEAR(glm::distance(probe.forward(), glm::vec3(c.expected.x, 0, c.expected.y)), 0.0f, 1e-4f);
        }
    }

    camera.setRotation(Math::Euler(0, 90, 0));
    joystick->joystickVector = {0, 1};
    // The frame lets the scene's own player component pass the vector on to the body; the test
    // does not call the movement itself.
    Step();
    // The lookup by type is unambiguous because the scene has a single Rigidbody.
    Rigidbody* body = FindObjectOfType<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Stick up with the camera turned to +x gives a velocity of length 1 along x.
    EXPECT_NEAR(glm::distance(body->velocity(), glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    joystick->joystickVector = {0, 0};
    Step();
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f)) << "idle: standing still, vertical speed included";
}

// Without a joystick the call must neither throw nor turn the probe into a source of input: it
// returns zero and logs one error.
TEST(JoystickInput, WithoutAJoystickReportsAndReturnsZero) {
    GameHarness game;
    LogCapture log;
    Transform& probe = GameObject::Create("Probe").transform();
    EXPECT_EQ(MorvUtility::MorvJoystickInput(probe, true), glm::vec2(0.0f));
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "JoystickMovement is not assigned in inspector in Joystick template!! Please assign it"),
              1);
}
