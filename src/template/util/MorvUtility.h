#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/objects/Object.h"

class Camera;
class Transform;

/// Small services for any component: rich-text decorations, prefixed log operations, delayed
/// calls, the main camera, and one-call wrappers of the input aids (defined beside the input
/// components, in input/MorvUtilityInput.cpp).
class MorvUtility {
public:
    MorvUtility() = delete;

    /// Calls `funtionToDelay` once, `delayDuration` game seconds from now, on a routine of the
    /// game manager; dropped silently when there is no game manager or it goes first.
    static void FunctionDelayer(std::function<void()> funtionToDelay, float delayDuration);

    /// "<color=" + color + "> " + myString + "</color>"
    static std::string Color(std::string_view myString, std::string_view color);
    static std::string Bold(std::string_view myString);
    static std::string Italic(std::string_view myString);

    /// Prefixed log operations; in the shipped game their sink writes nothing.
    static void Log(const Object& myObj, std::string_view msg);
    static void LogSuccess(const Object& myObj, std::string_view msg);
    static void LogError(const Object& myObj, std::string_view msg);

    /// The scene's main camera, looked up on the first read and kept for later reads (looked up
    /// again only once the kept camera has been destroyed).
    static ::Camera* Camera();

    /// InputManager::Instance's HoldToMoveHorizontalInput and SwipeToMoveInput; without a
    /// published input manager they throw MissingReferenceError.
    static glm::vec3 HoldToMoveHorizontalInput(const Transform& playerTransform, float minX, float maxX, float xSpeed);
    static void SwipeToMoveInput(Transform& playerTransform, float unitDistance, float duration, int leftSwipeLimit,
                                 int rightSwipeLimit);
    /// The joystick's direction turned into a unit ground-plane direction (x, z) relative to the
    /// main camera's heading; (0, 0) when idle. With `canRotate` the player turns to face it.
    /// Without a published joystick it logs an error and returns (0, 0).
    static glm::vec2 MorvJoystickInput(Transform& playerTransform, bool canRotate);

private:
    static inline Ref<::Camera> _camera;
    using LogMethod = void (*)(std::string_view, const Object&);
    static void DoLog(LogMethod method, std::string_view prefix, const Object& obj, std::string_view msg);
};
