/*
 * Checks the rich text helpers as plain string results, then the logging and camera helpers inside
 * a harness. The camera test depends on its order: the first read fixes which camera is kept, and
 * only then is another one made the main camera.
 */
#include "util/MorvUtility.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Camera.h"
#include "support/GameHarness.h"

TEST(MorvUtility, RichTextTags) {
    // The colour tag puts a space before its text, which the bold and italic tags do not.
    EXPECT_EQ(MorvUtility::Color("Forever", "blue") + MorvUtility::Color("Morv!", "orange"),
              "<color=blue> Forever</color><color=orange> Morv!</color>");
    EXPECT_EQ(MorvUtility::Bold(""), "<b></b>");
    EXPECT_EQ(MorvUtility::Italic(""), "<i></i>");
    EXPECT_EQ(MorvUtility::Bold("x"), "<b>x</b>");
}

TEST(MorvUtility, LogOperationsWriteNothingInTheShippedGame) {
    GameHarness game;
    LogCapture log;
    GameObject& object = GameObject::Create("D");
    // Without this component the empty log below would say nothing about its logging.
    ASSERT_NE(object.AddComponentByName("DebugExamples"), nullptr);
    game.Frames(1);
    MorvUtility::LogError(object, "direct");
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

TEST(MorvUtility, TheMainCameraIsLookedUpOnceAndKept) {
    GameHarness game;
    ::Camera& first = GameObject::Create("Main Camera").AddComponent<::Camera>();
    EXPECT_EQ(MorvUtility::Camera(), &first);
    // With the first camera disabled, a fresh look-up would give the second, which the assertion
    // below confirms before the kept one is read.
    first.setEnabled(false);
    ::Camera& second = GameObject::Create("Other Camera").AddComponent<::Camera>();
    ASSERT_EQ(::Camera::main(), &second);
    EXPECT_EQ(MorvUtility::Camera(), &first) << "later reads return the kept camera without a look-up";
}
