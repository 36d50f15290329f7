/*
 * Feeds simulated pointer and touch input to InputManager and checks its swipe flags, the lane
 * moves and the hold-to-move positions. InputFeed supplies the input, a stepped frame turns it
 * into flags, and the test reads them before the next frame clears them. The flags are static and
 * so shared by all users; the lane tests set them by hand instead of performing a gesture. Press,
 * move and release each get a frame of their own, because the expectations are tied to single
 * frames.
 */
#include "input/InputManager.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/Engine.h"
#include "platform/objects/GameObject.h"
#include "support/GameHarness.h"
#include "util/MorvUtility.h"

using MorvGames::InputSystem::InputManager;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// Members left out of a braced list are false, so {} means no flag at all and {false, false, true}
// means a swipe to the right alone. The order of the members therefore matters to the tables
// below.
struct Flags {
    bool tap, left, right, up, down;
    friend bool operator==(const Flags&, const Flags&) = default;
};
// Copies all five static flags at once, so that one comparison also catches a flag that should not
// be set.
Flags Now() {
    return {InputManager::Tap, InputManager::SwipeLeft, InputManager::SwipeRight, InputManager::SwipeUp,
            InputManager::SwipeDown};
}
// Lets a failed comparison print the flags by name. It has to stay in the namespace of Flags,
// where GoogleTest finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Flags& f) {
    return out << "tap " << f.tap << " left " << f.left << " right " << f.right << " up " << f.up << " down " << f.down;
}

struct InputManagerTest : ::testing::Test {
    // Declared first because members are built in order, and the two objects below are created
    // within the running harness.
    GameHarness game;
    InputManager& manager = GameObject::Create("Input").AddComponent<InputManager>();
    Transform& player = GameObject::Create("Player").transform();
    void Step() { game.Frames(1, kFrame); }
};
}  // namespace

// A press at (200, 500), then the pointer moved by (dx, dy) in the next frame.
struct DragCase {
    float dx, dy;
    Flags expected;  // flags of the frame of the move
};

TEST_F(InputManagerTest, SwipeThresholdAndDirectionAtTheBoundaries) {
    // The threshold applies to the length of the drag and not to one axis: 80 by 80 is about 113
    // pixels long and swipes, though neither axis reaches 100.
    const DragCase cases[] = {
        {100, 0, {}},                           // exactly 100 pixels: no swipe
        {100.5f, 0, {false, false, true}},      // just over: right
        {-101, 0, {false, true}},               // left
        {0, 101, {false, false, false, true}},  // up
        {0, -101, {false, false, false, false, true}},
        {80, 80, {false, false, false, true}},  // |dx| = |dy| counts as vertical: up
        {-80, -80, {false, false, false, false, true}},
        {70, 70, {}},  // 99 pixels diagonally: nothing
    };
    for (const DragCase& c : cases) {
        InputFeed::PointerDown(0, 200, 500);
        Step();
        EXPECT_EQ(Now(), (Flags{true})) << "the press frame taps, dx " << c.dx << " dy " << c.dy;
        InputFeed::PointerMove(200 + c.dx, 500 + c.dy);
        Step();
        EXPECT_EQ(Now(), c.expected) << "dx " << c.dx << " dy " << c.dy;
        // The release gets its own frame, so the next case begins with a fresh press.
        InputFeed::PointerUp(0, 200 + c.dx, 500 + c.dy);
        Step();
    }
}

TEST_F(InputManagerTest, OneSwipePerPressAndEachFlagHoldsOneFrame) {
    InputFeed::PointerDown(0, 100, 100);
    Step();
    InputFeed::PointerMove(250, 100);
    Step();
    EXPECT_TRUE(InputManager::SwipeRight);
    EXPECT_FALSE(InputManager::Tap) << "the tap was the frame before";
    // This point is 200 pixels past the last one and 350 from the press, so it is long enough by
    // either measure.
    InputFeed::PointerMove(450, 100);
    Step();
    EXPECT_EQ(Now(), Flags{}) << "dragging on after a swipe gives no second swipe";
    InputFeed::PointerUp(0, 450, 100);
    Step();
    InputFeed::PointerDown(0, 450, 100);
    Step();
    // The distance counts from the new press. Measured from the first one at (100, 100) it would
    // be 350 across and 200 up, which is a swipe to the right.
    InputFeed::PointerMove(450, 300);
    Step();
    EXPECT_TRUE(InputManager::SwipeUp) << "a new press can swipe again";

    // No frame runs between the swipe and this call, so SwipeUp is still set and it is the
    // deactivation that has to clear it.
    manager.gameObject().SetActive(false);
    EXPECT_EQ(Now(), Flags{}) << "a detector that stops leaves no flag standing";
}

// Lanes are counted from the start position, with right positive and left negative.
struct LaneCase {
    int leftLimit, rightLimit;
    int rights, lefts;  // swipes, right ones first
    int expectedCount;
};

TEST(InputManagerLanes, LimitsOnBothSides) {
    // In the last case the count goes 1, 2, then 1, 0, -1, -2. In the first, the third swipe meets
    // the limit and changes nothing.
    const LaneCase cases[] = {
        {2, 2, 3, 0, 2}, {2, 2, 0, 3, -2}, {-2, -2, 3, 0, 2},  // negative limits act as their size
        {0, 1, 0, 1, 0}, {0, 1, 2, 0, 1},  {2, 2, 2, 4, -2},
    };
    for (const LaneCase& c : cases) {
        // A new harness for each case makes the lane count and the player's position start at 0
        // again.
        GameHarness local;
        InputManager& m = GameObject::Create("Input").AddComponent<InputManager>();
        Transform& p = GameObject::Create("Player").transform();
        auto swipe = [&](bool right) {
            (right ? InputManager::SwipeRight : InputManager::SwipeLeft) = true;
            m.SwipeToMoveInput(p, 3, 0.2f, c.leftLimit, c.rightLimit);
            // 20 frames are a third of a second, longer than the 0.2 second move; a swipe during a
            // move would be lost.
            local.Frames(20, kFrame);  // let the move finish
        };
        for (int i = 0; i < c.rights; ++i) swipe(true);
        for (int i = 0; i < c.lefts; ++i) swipe(false);
        EXPECT_EQ(m.swipeCount(), c.expectedCount) << c.leftLimit << "/" << c.rightLimit;
        // Each move stops up to one frame's share of the lane short of it.
        EXPECT_NEAR(p.position().x, 3.0f * c.expectedCount, 0.25f * (c.rights + c.lefts) + 1e-4f);
    }
}

TEST_F(InputManagerTest, AMoveTakesItsFramesAndASwipeDuringItIsLost) {
    LogCapture log;
    InputManager::SwipeRight = true;
    manager.SwipeToMoveInput(player, 3, 0.2f, 2, 2);
    EXPECT_TRUE(manager.isMoving) << "the first step runs inside the call";
    EXPECT_EQ(log.Count(LogLevel::Info, "target X : 0"), 1) << log.Text();
    int frames = 0;
    // The limit of 100 frames ends the loop even if the move never finishes.
    while (manager.isMoving && frames < 100) {
        // Frame 3 of about 12 lies well inside the move.
        if (frames == 3) {
            InputManager::SwipeRight = true;
            manager.SwipeToMoveInput(player, 3, 0.2f, 2, 2);
        }
        Step();
        ++frames;
    }
    // 0.2 seconds at 60 frames a second are 12 frames; one more or less allows for rounding in the
    // summed time.
    EXPECT_NEAR(frames, 12, 1);
    EXPECT_EQ(manager.swipeCount(), 1) << "the swipe during the move was dropped";
    // 0.25 is one frame's share of the lane: 3 units * (1/60) / 0.2.
    EXPECT_GT(player.position().x, 3.0f - 0.25f - 1e-4f);
    EXPECT_LT(player.position().x, 3.0f);

    InputManager::SwipeRight = true;
    manager.SwipeToMoveInput(player, 3, 0.0f, 2, 2);
    EXPECT_EQ(manager.swipeCount(), 2) << "a zero duration counts the lane";
    EXPECT_FALSE(manager.isMoving) << "and moves nothing";
}

TEST_F(InputManagerTest, HoldToMoveClampsAndReadsTheTouchBeforeTheMouse) {
    player.setPosition({5, 1, 2});
    // Only x is clamped; y and z come back unchanged.
    EXPECT_EQ(MorvUtility::HoldToMoveHorizontalInput(player, -3, 3, 30), glm::vec3(3, 1, 2))
        << "already outside: the nearer bound, even without input";
    player.setPosition({0, 0, 0});

    // Mouse: the "Mouse X" axis is the pointer's movement x 0.1.
    InputFeed::PointerDown(0, 100, 100);
    Step();
    InputFeed::PointerMove(110, 100);
    Step();
    // 10 pixels give an axis of 1, and at speed 30 one frame moves 1 * 30 / 60 = 0.5, well within
    // the bounds.
    EXPECT_NEAR(manager.HoldToMoveHorizontalInput(player, -3, 3, 30).x, 1.0f * 30 * kFrame, 1e-4f);
    InputFeed::PointerUp(0, 110, 100);
    Step();

    // A finger across the whole screen width within one frame gives axis 5.
    InputFeed::TouchBegan(1, 0, 100);
    Step();
    EXPECT_EQ(manager.HoldToMoveHorizontalInput(player, -30, 30, 1).x, 0.0f) << "the began phase only records";
    InputFeed::TouchMoved(1, 540, 100);
    Step();
    // The expected value is 5 / 60, about 0.083. The mouse axis for 540 pixels would be 54 and
    // give 0.9, so the two sources cannot be confused.
    EXPECT_NEAR(manager.HoldToMoveHorizontalInput(player, -30, 30, 1).x, 5.0f * kFrame, 1e-4f)
        << "the touch is read, not the mouse axis it also drives";
    Step();
    // The speed of 1000 would make even a small leftover movement visible.
    EXPECT_EQ(manager.HoldToMoveHorizontalInput(player, -1, 1, 1000).x, 0.0f) << "a finger at rest moves nothing";
}

// The harness runs without an InputManager here, so both wrappers must throw instead of returning
// a position.
TEST(InputWrappers, NeedAPublishedInputManager) {
    GameHarness game;
    Transform& player = GameObject::Create("Player").transform();
    EXPECT_THROW(MorvUtility::SwipeToMoveInput(player, 3, 0.2f, 2, 2), MissingReferenceError);
    EXPECT_THROW(MorvUtility::HoldToMoveHorizontalInput(player, -3, 3, 30), MissingReferenceError);
}
