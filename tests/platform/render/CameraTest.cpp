/*
 * Checks how the main camera and main light are looked up and how a camera maps between world and
 * screen. Lookups are repeated after objects are switched off, so they must follow the current
 * state. The screen test projects world points to pixels, then sends one pixel back out as a ray.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

using Cameras = RenderFixture;

TEST_F(Cameras, MainIsTheFirstEnabledMainCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = GameObject::Create("A").AddComponent<Camera>();
    Camera& second = GameObject::Create("B").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &first);
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &second);
    second.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(Cameras, ScreenPointsAndRaysAgree) {
    InputFeed::SetScreenSize(540, 960);
    Camera& cam = GameObject::Create("Cam").AddComponent<Camera>();
    cam.transform().setPosition({0, 5, -10});
    cam.transform().setEulerAngles({20, 30, 0});

    // Seven units along the forward axis must land on the middle of the 540 by 960 screen, (270,
    // 480), with z holding the depth of 7.
    const glm::vec3 ahead = cam.transform().position() + cam.transform().forward() * 7.0f;
    const glm::vec3 centre = cam.WorldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 270.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-2f);
    EXPECT_NEAR(centre.z, 7.0f, 1e-3f);

    const glm::vec3 world = cam.transform().TransformPoint({2, -1, 8});  // right and below
    const glm::vec3 screen = cam.WorldToScreenPoint(world);
    EXPECT_GT(screen.x, 270.0f);
    // Screen y grows upward, so a point below the view axis falls under 480.
    EXPECT_LT(screen.y, 480.0f);
    const CameraRay ray = cam.ScreenPointToRay({screen.x, screen.y});
    const glm::vec3 toWorld = glm::normalize(world - ray.origin);
    EXPECT_NEAR(glm::dot(ray.direction, toWorld), 1.0f, 1e-5f);
}

TEST_F(Cameras, LightShinesAlongItsForward) {
    EXPECT_EQ(Light::main(), nullptr);
    Light& sun = GameObject::Create("Sun").AddComponent<Light>();
    // A pitch of 90 degrees turns forward straight down, hence a direction y of -1.
    sun.transform().setEulerAngles({90, 0, 0});
    EXPECT_EQ(Light::main(), &sun);
    EXPECT_NEAR(sun.direction().y, -1.0f, 1e-5f);
}
