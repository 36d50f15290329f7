/*
 * Checks how the chain's controller turns held and released frames into speed, spring multiplier,
 * bend angle and raised events, on a small scene without balls. ControllerScene builds that scene
 * as JSON text with a test's own fields laid over the defaults, and a new ChainFixture loads it
 * for each case. The tests then step the game by hand and read the controller or the recorded
 * events. Where a rate matters the frames last 0.05 s, so an expected value is the start value
 * plus or minus rate x 0.05 per frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chain/GameController.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scenes/Reflection.h"
#include "platform/spline/SplineFollower.h"
#include "support/ChainFixture.h"

namespace {
// A controller on a straight track with no balls; `fields` go onto its component.
std::string ControllerScene(const Json& fields, float headingA = 0, float headingB = 0) {
    // The paths and names in these defaults refer to objects of the scene built below, so renaming
    // an object there means changing it here too.
    Json controller = {{"type", "GameController"},
                       {"_anchorPositionData", {{"asset", "AnchorData"}}},
                       {"_ballTemplate", {{"template", "Ball"}}},
                       {"_ballConnectRB", "Chain/Holder"},
                       {"_vantageTarget", "Group"},
                       {"_speedLineParticle", "Chain/SpeedLines"},
                       {"_bendFollowerA", "A"},
                       {"_bendFollowerB", "B"}};
    // Keys already present are overwritten and new ones added, so a case can replace a default as
    // well as set a number. This has to come before the controller is copied into the scene.
    controller.update(fields);
    const Json scene = {
        {"objects",
         {{{"name", "Track"}, {"components", {{{"type", "SplinePath"}, {"points", {{0, 0, 0}, {0, 0, 1000}}}}}}},
          {{"name", "Chain"},
           {"components",
            {{{"type", "SplineFollower"}, {"spline", "Track"}},
             {{"type", "BoxCollider"}, {"isTrigger", true}},
             controller}},
           {"children",
            {{{"name", "Holder"}, {"components", {{{"type", "Rigidbody"}, {"isKinematic", true}}}}},
             {{"name", "SpeedLines"}, {"components", {{{"type", "ParticleEffect"}}}}}}}},
          {{"name", "A"}, {"rotation", {0, headingA, 0}}},
          {{"name", "B"}, {"rotation", {0, headingB, 0}}},
          {{"name", "Group"}, {"components", {{{"type", "CameraTargetGroup"}}}}}}}};
    return scene.dump();
}

// Marks a value that a case leaves unchecked. NaN is unequal even to itself, so ExpectValue must
// ask isnan instead of comparing.
constexpr float kAny = NAN;
// One step of a case: the hold state going into the frame, and the values expected once it has
// run.
struct Frame {
    bool held;
    float speed = kAny;
    float springMultiplier = kAny;
    float normalizedSpeed = kAny;
};
struct RuleCase {
    const char* what;
    Json fields;
    std::vector<Frame> frames;  // 0.05 s each
};

// The first case goes 9.9 + 10 x 0.05 = 10.4, stays there although 10 is the top, then loses 2 x
// 0.05 = 0.1 per released frame. The second goes 0.3 - 10 x 0.05 = -0.2, with a normalized speed
// of 0. In the third, 0.95 + 0.1 = 1.05 is pulled back to 1 only in the following frame, and
// release gives 0.9. The fourth mirrors it at the lower bound: 0.55 - 0.1 = 0.45, then 0.5.
const RuleCase kRules[] = {
    {"holding past the top speed keeps the crossing step, then rests; release falls by deceleration x dt",
     {{"_minSpeed", 9.9}, {"_maxSpeed", 10}, {"_acceleration", 10}, {"_deceleration", 2}},
     {{true, 10.4f}, {true, 10.4f}, {true, 10.4f}, {false, 10.3f}, {false, 10.2f}}},
    {"releasing below the bottom speed keeps the crossing step; the follower stores 0",
     {{"_minSpeed", 0}, {"_maxSpeed", 10}, {"_acceleration", 6}, {"_deceleration", 10}},
     {{true, 0.3f}, {false, -0.2f, kAny, 0.0f}, {false, -0.2f, kAny, 0.0f}}},
    {"the spring multiplier overshoots by one step while held, then snaps onto the bound",
     {{"_springMultiplier", 0.95},
      {"_yDriveMinMaxValue", {0.5, 1}},
      {"_multiplierAcceleration", 2},
      {"_multiplierDeceleration", 2}},
     {{true, kAny, 1.05f}, {true, kAny, 1.0f}, {false, kAny, 0.9f}}},
    {"released below the lower bound, the multiplier snaps onto it",
     {{"_springMultiplier", 0.55}, {"_yDriveMinMaxValue", {0.5, 1}}, {"_multiplierDeceleration", 2}},
     {{false, kAny, 0.45f}, {false, kAny, 0.5f}}},
};

// A mismatch does not end the test, so the later frames of a case are still compared; the message
// counts frames from 1.
void ExpectValue(float expected, float actual, const char* what, std::size_t frame) {
    if (!std::isnan(expected)) {
        EXPECT_NEAR(actual, expected, 1e-5f) << what << " after frame " << frame + 1;
    }
}
}  // namespace

// The frames of one case build on each other: each expected value assumes the speed or multiplier
// left by the frame before, so steps cannot be reordered or dropped alone.
TEST(ControllerRules, SpeedAndSpringMultiplierFollowTheHoldStateFrameByFrame) {
    for (const RuleCase& rule : kRules) {
        SCOPED_TRACE(rule.what);
        ChainFixture chain;
        ASSERT_TRUE(chain.LoadScene(ControllerScene(rule.fields)));
        chain.game.Frames(1, 0.0);  // first frame: starts run, no game time passes
        GameController& controller = chain.controller();
        for (std::size_t i = 0; i < rule.frames.size(); ++i) {
            const Frame& f = rule.frames[i];
            // The hold state is set before the frame runs, so that same frame already speeds up or
            // slows down by it.
            f.held ? chain.game.Hold() : chain.game.Release();
            chain.game.Frames(1, 0.05);
            ExpectValue(f.speed, controller.speed(), "speed", i);
            ExpectValue(f.springMultiplier, controller.springMultiplier(), "spring multiplier", i);
            ExpectValue(f.normalizedSpeed, controller.normalizedSpeed, "normalized speed", i);
        }
    }
}

TEST(ControllerRules, BendAngleIsTheSignedHeadingDifferenceAboveTheThreshold) {
    struct Bend {
        float a, b, threshold, expected;
    };
    // Headings wrap at 360. From 10 to 350 the plain difference is 340, but the signed turn is
    // -20: it passes a threshold of 15, while 25 turns it into 0. From 350 to 10 is the same turn
    // the other way, +20, and 80 to 100 gives 20 without any wrap.
    const Bend kBends[] = {{10, 350, 15, -20}, {10, 350, 25, 0}, {350, 10, 15, 20}, {0, 0, 0, 0}, {80, 100, 5, 20}};
    for (const Bend& bend : kBends) {
        SCOPED_TRACE(testing::Message() << bend.a << " -> " << bend.b << " threshold " << bend.threshold);
        ChainFixture chain;
        ASSERT_TRUE(chain.LoadScene(ControllerScene({{"_angleThreshold", bend.threshold}}, bend.a, bend.b)));
        chain.game.Frames(1);
        EXPECT_NEAR(chain.controller().GetAngleBetweenBendFollowers(), bend.expected, 1e-3f);
    }
}

// The first argument is one minus the normalized speed, held up by _zDriveMinimumMultiplier. At
// speed 8 of 10 that is 0.2, raised to 0.3; at speed 2 it is 0.8 and stands.
TEST(ControllerRules, TheSpeedChangeRaiseSoftensWithSpeedButNeverBelowTheMinimum) {
    struct Soften {
        float minSpeed, expectedFirstArgument;
    };
    // Released at _minSpeed the speed rests there, so normalizedSpeed = _minSpeed / 10.
    for (const Soften& s : {Soften{8, 0.3f}, Soften{2, 0.8f}}) {
        ChainFixture chain;
        ASSERT_TRUE(chain.LoadScene(ControllerScene({{"isDynamicSpring", true},
                                                     {"_zDriveMinimumMultiplier", 0.3},
                                                     {"_minSpeed", s.minSpeed},
                                                     {"_maxSpeed", 10},
                                                     {"_springMultiplier", 0.7},
                                                     {"_yDriveMinMaxValue", {0.7, 1}}})));
        chain.game.Frames(3, 0.05);
        EXPECT_NEAR(chain.game.events.lastNormalizedSpeed, s.expectedFirstArgument, 1e-5f) << s.minSpeed;
        // The second argument carries the spring multiplier. It starts on its lower bound of 0.7,
        // so the released frames cannot lower it.
        EXPECT_NEAR(chain.game.events.lastNormalizedInput, 0.7f, 1e-6f);
    }
}

// Five starting balls are asked for, but the scene has none to begin from. The list stays empty
// for all 20 frames, and that emptiness must not be taken for a chain that lost its last ball.
TEST(ControllerRules, WithoutAnyBallTheStartingBallsNeverComeAndNoLossIsRaised) {
    ChainFixture chain;
    ASSERT_TRUE(chain.LoadScene(ControllerScene({{"_startingBallCount", 5}})));
    chain.game.Frames(20);
    EXPECT_TRUE(chain.controller().activeBalls().empty());
    EXPECT_EQ(chain.game.events.Count("OnLose"), 0);
    EXPECT_FALSE(chain.controller().inputOpen);
}

// Presses on the interface's controls are the interface's: a tap on a settings or panel button
// must not speed the chain. What counts is where the press began.
TEST(ControllerRules, APressThatBeganOnAnInterfaceControlIsNoHold) {
    // A canvas (scale 0.5 on the 540 x 960 screen) with a button in the middle of the screen and
    // a plain picture, which takes no pointer notices, left of it.
    auto widget = [](const char* name, float x, Json extra) {
        Json components = {{{"type", "UIRect"},
                            {"anchorMin", {0.5, 0.5}},
                            {"anchorMax", {0.5, 0.5}},
                            {"anchoredPosition", {x, 0}},
                            {"sizeDelta", {200, 200}}},
                           {{"type", "Image"}}};
        // The extra components decide whether a widget takes presses: Settings gets a Button,
        // Picture stays a bare Image.
        for (const Json& c : extra) components.push_back(c);
        return Json{{"name", name}, {"components", components}};
    };
    const Json canvas = {
        {"name", "Canvas"},
        {"components", {{{"type", "Canvas"}}}},
        {"children",
         {widget("Settings", 0, Json::array({{{"type", "Button"}}})), widget("Picture", -350, Json::array())}}};
    // Screen positions follow from the canvas scale of 0.5: the picture's offset of -350 becomes
    // -175 pixels, and 270 - 175 = 95. The widgets' 200 units become 100 pixels, so the button
    // spans y 430 to 530 and the open point at 150 is well clear of it.
    const glm::vec2 button{270, 480}, picture{95, 480}, open{270, 150};
    struct Press {
        const char* what;
        glm::vec2 down, moveTo;
        bool holds;
    };
    // The two middle cases move between button and open screen in opposite directions, which
    // separates where the press began from where the pointer is now.
    const Press kPresses[] = {
        {"on the button", button, button, false},
        {"on the button, then off it", button, open, false},
        {"on the open screen, then over the button", open, button, true},
        {"on a picture that takes no pointer notices", picture, picture, true},
    };
    for (const Press& press : kPresses) {
        SCOPED_TRACE(press.what);
        ChainFixture chain;
        Json scene = Json::parse(ControllerScene({{"_minSpeed", 1}, {"_maxSpeed", 10}, {"_acceleration", 10}}));
        scene["objects"].push_back(canvas);
        ASSERT_TRUE(chain.LoadScene(scene.dump()));
        chain.game.Frames(1, 0.0);
        GameController& controller = chain.controller();
        ParticleEffect& speedLines = *chain.Find("Chain/SpeedLines")->GetComponent<ParticleEffect>();

        chain.game.Hold(press.down.x, press.down.y);
        chain.game.Frames(1, 0.05);
        // Read before the pointer moves, so this shows the decision taken at the press itself; the
        // speed lines play only for a hold.
        EXPECT_EQ(speedLines.isPlaying(), press.holds);
        // The pointer moves without a release, so this is still the same press.
        InputFeed::PointerMove(press.moveTo.x, press.moveTo.y);
        chain.game.Frames(4, 0.05);
        // A hold has lasted five frames by now, one before the move and four after: 1 + 5 x 10 x
        // 0.05 = 3.5. A press that is no hold leaves the speed at _minSpeed.
        EXPECT_NEAR(controller.speed(), press.holds ? 3.5f : 1.0f, 1e-4f);

        // Released, the next press on the open screen holds again.
        chain.game.Release(press.moveTo.x, press.moveTo.y);
        chain.game.Frames(1, 0.05);
        // Taken after the released frame because the scene sets no _deceleration; the next check
        // then needs only the gain of one held frame, 10 x 0.05 = 0.5.
        const float released = controller.speed();
        chain.game.Hold(open.x, open.y);
        chain.game.Frames(1, 0.05);
        EXPECT_NEAR(controller.speed(), released + 0.5f, 1e-4f);
    }
}
