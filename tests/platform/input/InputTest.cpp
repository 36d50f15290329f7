/*
 * Feeds raw pointer, touch and key events into InputFeed and checks what Input reports once the
 * harness has run a frame. A button's down and up readings last a single frame each, while held
 * lasts from the down frame until the up frame. Touches drive the same button 0 and position as
 * the mouse.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/internal/InputFeed.h"
#include "support/GameHarness.h"

TEST(Input, APressAndReleaseBetweenTwoFramesShowAsTwoFrames) {
    GameHarness game;
    InputFeed::PointerDown(0, 10, 20);
    InputFeed::PointerUp(0, 10, 20);
    game.Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The release was fed before this frame but is held back to the next, so a quick click cannot
    // lose its press.
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    game.Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    game.Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST(Input, TheFirstTouchDrivesThePrimaryPointerAndTouchesKeepTheirPhases) {
    GameHarness game;
    InputFeed::TouchBegan(7, 100, 200);
    game.Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(100, 200, 0));

    InputFeed::TouchBegan(8, 300, 300);  // a second finger does not move the pointer
    InputFeed::TouchMoved(7, 110, 200);
    game.Frames(1);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), glm::vec3(110, 200, 0));
    // Finger 7 went from x 100 to 110: ten units read as 1.0 on the axis.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);

    InputFeed::TouchEnded(7, 110, 200);
    game.Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Finger 7 is still listed in the frame that reports its end; a frame later only finger 8 is
    // left.
    game.Frames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_THROW(Input::GetTouch(3), std::out_of_range);
}

TEST(Input, KeysHaveDownHeldAndUpFrames) {
    GameHarness game;
    InputFeed::KeyDown(KeyCode::E);
    game.Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    InputFeed::KeyUp(KeyCode::E);
    game.Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::E));
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
}
