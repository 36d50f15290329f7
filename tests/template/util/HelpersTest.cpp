#include "util/Helpers.h"

#include <gtest/gtest.h>

#include "platform/objects/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "support/GameHarness.h"

using MorvGames::Utils::Helpers;

// An element whose screen position is (100, 200): without a camera that is its world point; with
// the main camera it is the point on the element's plane (world z = 0) that the camera sees there.
TEST(Helpers, CanvasElementWorldPositionIsWhereTheCameraSeesItOnTheElementsPlane) {
    GameHarness game;
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& element = GameObject::Create("Coin");
    element.transform().SetParent(&canvas.transform(), false);
    UIRect& rect = element.AddComponent<UIRect>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    Canvas::LayoutAll();
    element.transform().setPosition({100, 200, 0});
    EXPECT_EQ(Helpers::GetWorldPositionOfCanvasElement(rect), glm::vec2(100, 200));

    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.transform().setPosition({0, 1, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    const glm::vec2 world = Helpers::GetWorldPositionOfCanvasElement(rect);
    const glm::vec3 seen = camera.WorldToScreenPoint(glm::vec3(world, 0.0f));
    EXPECT_NEAR(seen.x, 100.0f, 0.01f);
    EXPECT_NEAR(seen.y, 200.0f, 0.01f);

    cameraObject.transform().setPosition({0, 1, 10});  // the element's plane now lies behind the camera
    EXPECT_EQ(Helpers::GetWorldPositionOfCanvasElement(rect), glm::vec2(0, 0)) << "no point found: (0, 0)";
}
