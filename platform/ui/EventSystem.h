#pragma once
#include "platform/Math.h"

class GameObject;

/// Delivers the primary pointer to the interface and to scene objects once per frame, after
/// input is sampled: a press goes to the topmost raycast-target graphic under the pointer (later
/// in tree order is on top; higher canvas sortingOrder is on top) or, when no graphic is there,
/// to the nearest collider that the main camera's ray through the pointer hits; drags and the
/// release go to whatever took the press, and a click follows when the release is over the same
/// object. Runs from the first canvas updated in a frame (a scene object that takes pointer
/// notices in a scene without a canvas calls Process from its own Update); headless runs with
/// scripted input get the same notices.
class EventSystem {
public:
    /// Handles this frame's pointer input (once per frame; later calls in the frame do nothing).
    static void Process();
    /// The topmost raycast-target graphic's object under a screen point, or null.
    static GameObject* Raycast(const glm::vec2& screen);
    /// The object of the nearest collider on the main camera's ray through a screen point (within
    /// its far plane, layers of Physics::DefaultRaycastLayers, triggers as the physics settings
    /// say), or null; null without a main camera.
    static GameObject* PickCollider(const glm::vec2& screen);
    /// What a press at a screen point goes to: Raycast, else PickCollider.
    static GameObject* Pick(const glm::vec2& screen);
    /// Whether the primary pointer is over an interface graphic.
    static bool IsPointerOverGameObject();
    /// Whether the primary pointer is held in a press that began on an interface element that
    /// takes pointer notices (a button, a slider, a joystick), wherever the pointer is now. Runs
    /// this frame's Process first, so the answer holds for any caller in the frame.
    static bool PressBeganOnInterface();
    /// Forgets a press in progress (engine reset, scene change).
    static void Reset();
};
