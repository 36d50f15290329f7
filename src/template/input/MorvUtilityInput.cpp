// The input wrappers of MorvUtility, kept beside the input components they call.
#include <cmath>

#include "input/InputManager.h"
#include "input/JoystickMovement.h"
#include "platform/Log.h"
#include "platform/objects/Transform.h"
#include "platform/render/Camera.h"
#include "util/MorvUtility.h"

using MorvGames::InputSystem::InputManager;
using MorvGames::InputSystem::JoystickMovement;

namespace {
// Turns an unset instance into a MissingReferenceError naming the calling operation, so both
// wrappers below can use the returned reference without a null test.
InputManager& PublishedInputManager(const char* operation) {
    InputManager* manager = InputManager::Instance.get();
    if (!manager) throw MissingReferenceError(std::string(operation) + " needs an InputManager in the scene");
    return *manager;
}
}  // namespace

glm::vec3 MorvUtility::HoldToMoveHorizontalInput(const Transform& playerTransform, float minX, float maxX,
                                                 float xSpeed) {
    return PublishedInputManager("HoldToMoveHorizontalInput")
        .HoldToMoveHorizontalInput(playerTransform, minX, maxX, xSpeed);
}

void MorvUtility::SwipeToMoveInput(Transform& playerTransform, float unitDistance, float duration, int leftSwipeLimit,
                                   int rightSwipeLimit) {
    PublishedInputManager("SwipeToMoveInput")
        .SwipeToMoveInput(playerTransform, unitDistance, duration, leftSwipeLimit, rightSwipeLimit);
}

glm::vec2 MorvUtility::MorvJoystickInput(Transform& playerTransform, bool canRotate) {
    JoystickMovement* joystick = JoystickMovement::Instance.get();
    // A missing joystick is logged on each call and read as no input, whereas a missing camera
    // further down throws.
    if (!joystick) {
        Log::Error("JoystickMovement is not assigned in inspector in Joystick template!! Please assign it");
        return glm::vec2(0.0f);
    }
    const glm::vec2 v = joystick->joystickVector;
    // Must come before the angle is taken: atan2(0, 0) yields 0, which would become a full unit
    // vector and move an idle player. Returning here also leaves the rotation as it was.
    if (std::abs(v.x) + std::abs(v.y) == 0.0f) return glm::vec2(0.0f);
    ::Camera* camera = Camera();
    if (!camera) throw MissingReferenceError("MorvJoystickInput needs a main camera for its heading");
    // Degrees, less the camera's yaw: v = (0, 1) gives 90, and with the camera at yaw 90 that
    // leaves 0, so the result is (1, 0). The length of v is dropped, so (0, 0.2) gives the same.
    const float a = std::atan2(v.y, v.x) * 57.29578f - camera->transform().eulerAngles().y;
    const float r = a * 0.017453292f;
    const glm::vec2 result(std::cos(r), std::sin(r));
    if (canRotate) playerTransform.setRotation(Math::LookRotation(glm::vec3(result.x, 0.0f, result.y)));
    return result;
}
